// The Find and Recent Pages windows that a Navigate icon opens: floating dialogs over the stage in which the
// learner types words, watches the page search, sees the pages found and goes to one; or goes back to a page of
// the page history. The piece may give their texts; their places are remembered with the session.
#pragma once

#include "engine/navigation/navigation.h"
#include "platform/os/handles.h"

namespace qs {

// Opens the Find window in the layout the link asks for (closing one of the other layout, raising one of the
// same); the window.
WindowId dlg_open_find(const NavLink& link);
WindowId dlg_open_recent_pages();
// Fills the Recent Pages list again from the page history.
void dlg_refresh_recent_pages();
// Closes both, as the session's pause does.
void dlg_close_page_windows();

// The open windows, none when closed.
WindowId dlg_find_window();
WindowId dlg_recent_pages_window();

}  // namespace qs
