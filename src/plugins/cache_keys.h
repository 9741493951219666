// The keys the registry cache keeps at each level of its tree. Keys that begin with "_rt_" live for one run only.
#pragma once

namespace qs::cache_key {
inline constexpr const char* folder_path = "DirSpec";
inline constexpr const char* file_list = "_rt_FileDictList";
inline constexpr const char* file_name = "FileName";
inline constexpr const char* date = "Date";
inline constexpr const char* os_type = "OsType";
inline constexpr const char* addons_added = "FileHasAddonEntriesAdded";
inline constexpr const char* keep_in_cache = "_rt_KeepInCache";
inline constexpr const char* addon_list = "_rt_AddonDictList";
inline constexpr const char* registered_this_run = "_rt_CalledRegisterOnceThisRun";
inline constexpr const char* always_register = "AlwaysCallRegister";
inline constexpr const char* module = "_rt_AddonRef";
inline constexpr const char* needs_registration = "_rt_NeedsRegistration";
inline constexpr const char* registration_list = "_rt_RegDictList";
inline constexpr const char* class_id = "ClassID";
inline constexpr const char* interface_id = "InterfaceID";
inline constexpr const char* saved_instance = "_rt_SavedInstance";
inline constexpr const char* class_info = "AddonClassInfo";
inline constexpr const char* run_time_prefix = "_rt_";
}  // namespace qs::cache_key
