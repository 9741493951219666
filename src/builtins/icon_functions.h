// The functions of icons: walking the flowline tree (IconParent, IconNext, IconPrev, IconNumChildren,
// IconFirstChild, IconLastChild, ChildNumToID, ChildIDToNum), their kinds and titles (IconType, IconTypeName,
// IconTitle, IconTitleShort), the log of icons entered (IconLogID, IconLogTitle), showing, erasing and restacking
// their displays (DisplayIcon, DisplayIconNoErase, EraseIcon, EraseAll, LayerDisplay), making a Decision's paths
// available again (ReplaceSelection), and loading a subtree's data ahead of time (Preload, NetPreload).
#pragma once

#include <span>

#include "builtins/handler_support.h"

namespace qs {

std::span<const SysFuncBinding> sf_icon_functions();

}  // namespace qs
