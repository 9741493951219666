// The support library that embedded objects need: loaded for a piece that asks for embedded objects to run, its
// twenty functions bound by name, and the user asked to find it when it cannot be loaded. Without it every object
// shows the picture stored with it.
#pragma once

#include <string>

namespace qs {

// The library's functions, by name, in the order they are bound; all must be there.
inline constexpr const char* ole_support_functions[] = {
    "XformRectInPixelsToHimetric",
    "XformSizeInPixelsToHimetric",
    "XformSizeInHimetricToPixels",
    "OleStdQueryInterface",
    "OleStdCreateStorageOnHGlobal",
    "OleStdDoConvert",
    "OleStdDoTreatAsClass",
    "OleStdSwitchDisplayAspect",
    "OleStdSetIconInCache",
    "OleStdGetData",
    "OleStdGetPriorityClipboardFormat",
    "OleStdIsDuplicateFormat",
    "OleStdGetLenFilePrefixOfMoniker",
    "OleStdFree",
    "OleStdFreeString",
    "OleStdCopyString",
    "OleStdGetUserTypeOfClass",
    "OleStdFillObjectDescriptorFromData",
    "OleUIMetafilePictIconFree",
    "OleUIDrawShading",
};

// For a piece that asks for embedded objects to run (`wanted`): the library, loaded now unless it is already.
// A library that is missing or lacks a function gives alert 203, whose first button lets the user find it; false
// when the user gave up. Each piece that asks tries again.
bool ole_start(bool wanted);
void ole_stop();
bool ole_support_loaded();
// The file the player looks for first.
std::string ole_support_library_name();

}  // namespace qs
