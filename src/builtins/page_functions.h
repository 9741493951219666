// The functions of a Framework's pages: the page history (PageHistoryID, PageHistoryTitle, PurgePageHistory), the
// pages the last page search found (PageFoundID, PageFoundTitle, GetTextContaining), a new page search (FindText),
// an icon's keywords (Keywords) and the page that holds an icon (PageContaining).
#pragma once

#include <span>

#include "builtins/handler_support.h"

namespace qs {

std::span<const SysFuncBinding> sf_page_functions();

}  // namespace qs
