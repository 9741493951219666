/*
 * Runs registration passes over a scratch ADDONS folder and checks what gets registered, what the
 * cache file carries from one run to the next and which calls are refused out of their order. A
 * pass begins on a new session, takes in the built-in module and a folder, and ends before classes
 * can be used; run() does this around a callback and then closes the session. The sample plug-in's
 * counters outlast the sessions through a separate hold on its module, and so show how often its
 * code was really called.
 */
#include "plugins/plugin_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "foundation/messages/alert_template.h"
#include "platform/os/modules.h"
#include "platform/os/registry.h"
#include "plugins/cache_file.h"
#include "plugins/registry_cache.h"
#include "support/plugin_host.h"
#include "support/scratch_drives.h"

namespace qs::test {
namespace {

constexpr const char* cache_path = "C:\\WINDOWS\\PLUGINS.MCH";
constexpr const char* addons = "C:\\ADDONS\\";

// The sample plug-in as the tests see it: its counters, through a hold of its own that keeps it mapped.
class SamplePlugin {
public:
    // The file must exist by now; in the fixture the member declared before this one has copied
    // it.
    explicit SamplePlugin(const char* path) : module_(*os::load_module(path)) {}
    ~SamplePlugin() { (void)os::free_module(module_); }
    int counter(const char* name) const { return reinterpret_cast<int (*)()>(os::module_symbol(module_, name))(); }

private:
    os::ModuleId module_;
};

class PluginSessionTest : public ::testing::Test {
protected:
    // Static because it runs while the fixture's members are still being initialised, and so takes
    // the drives as an argument.
    static bool place_sample(const ScratchDrives& drives) {
        drives.make_folder("WINDOWS");
        drives.make_folder("ADDONS");
        return std::filesystem::copy_file(SAMPLE_PLUGIN, drives.host("ADDONS/SAMPLE.X32"));
    }

    ScratchDrives drives;
    // Has to stand between drives and sample: members are initialised in this order, and the
    // sample can be loaded only once its file is copied.
    bool placed = place_sample(drives);
    SamplePlugin sample{"C:\\ADDONS\\SAMPLE.X32"};

    // One run of the player: a session, its first pass over ADDONS, whatever the test does, and closing.
    template <typename During>
    void run(During during, const char* cache = cache_path) {
        PluginSession* session = nullptr;
        // A failed assertion here returns from run alone; the test that called it goes on.
        ASSERT_EQ(plg_session_create(nullptr, cache, test_host_class, &session), PLG_OK);
        ASSERT_EQ(plg_begin_registration(session), PLG_OK);
        ASSERT_EQ(plg_register_builtin(session, host_entries()), PLG_OK);
        ASSERT_EQ(plg_add_folder(session, addons, 0), PLG_OK);
        ASSERT_EQ(plg_end_registration(session, nullptr, nullptr), PLG_OK);
        // Called after the pass has ended, since a session does not create instances before that.
        during(*session);
        // Closing also sets the caller's pointer to null, and the cache file can be read once run
        // has returned.
        plg_session_close(&session);
        EXPECT_EQ(session, nullptr);
    }

    static int registrations_in(PluginSession& session) {
        int count = 0;
        // The cache comes with a reference, given back below before the session is closed.
        IBoaCache* cache = plg_get_cache(&session);
        (void)cache->vtbl->EnumRegistrations(
            cache,
            [](IBoaDict*, const BoaGuid* class_id, const BoaGuid*, void* user) {
                // Registrations of other classes are passed over, so the player's own do not
                // disturb the count.
                if (std::memcmp(class_id, &sample_form, sizeof *class_id) == 0) ++*static_cast<int*>(user);
                return PLG_OK;
            },
            &count);
        cache->vtbl->Release(cache);
        return count;
    }

    // Finds the first module that was made for a file, passing over those without one. Null means
    // that the session has no such module.
    static PluginModule* sample_module(PluginSession& session) {
        for (PluginModule* module = session.modules; module != nullptr; module = module->next)
            if (module->has_file()) return module;
        return nullptr;
    }
};

TEST_F(PluginSessionTest, APluginInAddonsRegistersOnceAndIsRememberedUntilItChanges) {
    run([&](PluginSession& session) { EXPECT_EQ(registrations_in(session), 1); });
    EXPECT_EQ(sample.counter("sample_plugin_registrations"), 1);
    EXPECT_EQ(drives.read("WINDOWS/PLUGINS.MCH").substr(0, 16), "BoaCacheWin32_32");

    // The next run knows the file: its registration and class list come from the cache, and its code stays out.
    run([&](PluginSession& session) {
        EXPECT_EQ(registrations_in(session), 1);
        ASSERT_NE(sample_module(session), nullptr);
        // The module is known from the cache alone. The test's own hold does not count here,
        // because the answer is about the session's module.
        EXPECT_EQ(sample_module(session)->is_loaded(), PLG_E_NOT_LOADED);
    });
    EXPECT_EQ(sample.counter("sample_plugin_registrations"), 1);
    EXPECT_EQ(sample.counter("sample_plugin_class_lists"), 1);

    // A file time that moved backward changes nothing; a later one makes the file new again.
    const auto file = drives.host("ADDONS/SAMPLE.X32");
    // Both changes below start from this time, so the second lands an hour after the time the
    // cache first recorded.
    const auto written = std::filesystem::last_write_time(file);
    std::filesystem::last_write_time(file, written - std::chrono::hours(1));
    run([](PluginSession&) {});
    EXPECT_EQ(sample.counter("sample_plugin_registrations"), 1);
    std::filesystem::last_write_time(file, written + std::chrono::hours(1));
    run([&](PluginSession& session) { EXPECT_EQ(registrations_in(session), 1); });
    // One registration from the first run and one from the run after the later time; the two runs
    // between added none.
    EXPECT_EQ(sample.counter("sample_plugin_registrations"), 2);
}

TEST_F(PluginSessionTest, ATruncatedCacheFileStartsEmpty) {
    run([](PluginSession&) {});
    const std::string whole = drives.read("WINDOWS/PLUGINS.MCH");
    // Only the last nine bytes are missing, so the file still begins as a good one does.
    drives.put("WINDOWS/PLUGINS.MCH", whole.substr(0, whole.size() - 9));
    run([&](PluginSession& session) { EXPECT_EQ(registrations_in(session), 1); });
    // The second run had to register the plug-in afresh, because nothing of the damaged cache was
    // used, not even the part before the cut.
    EXPECT_EQ(sample.counter("sample_plugin_registrations"), 2);
    EXPECT_EQ(drives.read("WINDOWS/PLUGINS.MCH").size(), whole.size());
}

TEST_F(PluginSessionTest, OtherFilesAreKeptWithoutAddonsAndTwoEqualCopiesAreDuplicates) {
    drives.put("ADDONS/README.TXT", "not a plug-in");
    run([&](PluginSession& session) {
        EXPECT_EQ(plg_has_duplicates(&session), PLG_OK);
        IBoaCache* cache = plg_get_cache(&session);
        int files = 0, addons = 0;
        (void)cache->vtbl->EnumFiles(
            cache,
            [](IBoaDict*, const char* path, uint32_t, uint32_t, uint32_t, void* user) {
                // Entries without a path do not count as files here. That leaves the sample and
                // the text file, which is remembered though it offers no addon.
                if (path != nullptr) ++*static_cast<int*>(user);
                return PLG_OK;
            },
            &files);
        (void)cache->vtbl->EnumAddons(
            cache, [](IBoaDict*, void* user) { return ++*static_cast<int*>(user), PLG_OK; }, &addons);
        EXPECT_EQ(files, 2);
        EXPECT_EQ(addons, 2);  // the player's own and the sample's
        cache->vtbl->Release(cache);
    });
    // A second file with the same class records: the pass itself still succeeds, as run asserts,
    // and the duplicates show only when asked for.
    std::filesystem::copy_file(SAMPLE_PLUGIN, drives.host("ADDONS/COPY.X32"));
    run([](PluginSession& session) { EXPECT_EQ(plg_has_duplicates(&session), PLG_E_DUPLICATES); });
    // The alert that reports them lets the player go on.
    const AlertTemplate* duplicates = msg_find_template(AlertNumber{23});
    ASSERT_NE(duplicates, nullptr);
    EXPECT_EQ(duplicates->labels[0], "Continue");
}

TEST_F(PluginSessionTest, AClassInClassFormIsFinalizedWhenItsLastInterfaceGoes) {
    run([&](PluginSession& session) {
        void* service = nullptr;
        ASSERT_EQ(plg_create_instance(&session, sample_form, sample_service, &service), PLG_OK);
        // Nothing is finalized while the service is held; the release that follows has to do it at
        // once.
        EXPECT_EQ(sample.counter("sample_plugin_finalized"), 0);
        plg_release(service);
        EXPECT_EQ(sample.counter("sample_plugin_finalized"), 1);

        // Only what the class table lists is offered; nothing is an instance of the reserved class.
        void* other = &service;
        EXPECT_EQ(plg_create_instance(&session, sample_form, IID_IBoaDict, &other), PLG_E_NO_INTERFACE);
        EXPECT_EQ(other, nullptr);
        EXPECT_EQ(plg_create_instance(&session, PLG_ANY_CLASS, IID_IUnknown, &other), PLG_E_NO_CLASS);
        // One from the service released above and one from the refused interface, whose instance
        // is cleaned up although the caller got nothing. The request for the reserved class adds
        // none.
        EXPECT_EQ(sample.counter("sample_plugin_finalized"), 2);
    });
}

TEST_F(PluginSessionTest, OperationsOutOfTheirOrderAnswerBadState) {
    PluginSession* session = nullptr;
    // The reserved class cannot be the host class, so no session is made for it.
    EXPECT_EQ(plg_session_create(nullptr, nullptr, PLG_ANY_CLASS, &session), PLG_E_NO_CLASS);
    ASSERT_EQ(plg_session_create(nullptr, nullptr, test_host_class, &session), PLG_OK);
    void* object = nullptr;
    // Before the first pass there are no classes to create from, and adding a folder or ending a
    // pass needs one begun first.
    EXPECT_EQ(plg_create_instance(session, test_host_class, IID_IUnknown, &object), PLG_E_BAD_STATE);
    EXPECT_EQ(plg_add_folder(session, addons, 0), PLG_E_BAD_STATE);
    EXPECT_EQ(plg_end_registration(session, nullptr, nullptr), PLG_E_BAD_STATE);
    ASSERT_EQ(plg_begin_registration(session), PLG_OK);
    EXPECT_EQ(plg_begin_registration(session), PLG_E_BAD_STATE);
    ASSERT_EQ(plg_register_builtin(session, host_entries()), PLG_OK);
    // A pass without any folder is complete with the built-in module alone.
    EXPECT_EQ(plg_end_registration(session, nullptr, nullptr), PLG_OK);
    EXPECT_EQ(plg_create_instance(session, test_host_class, IID_IBoaHandleMem, &object), PLG_OK);
    plg_session_close(&session);
    plg_session_close(&session);  // a null session is ignored

    // Without a cache file nothing is written.
    EXPECT_FALSE(drives.exists("WINDOWS/PLUGINS.MCH"));
}

TEST_F(PluginSessionTest, AHostClassWithoutMemoryBlocksEndsThePass) {
    PLG_DEFINE_GUID(unknown_host, 0x48000002u);
    PluginSession* session = nullptr;
    // The session accepts any host class but the reserved one without looking it up. Whether it
    // exists shows only at the end of the pass, when the built-in classes have been registered.
    ASSERT_EQ(plg_session_create(nullptr, nullptr, unknown_host, &session), PLG_OK);
    ASSERT_EQ(plg_begin_registration(session), PLG_OK);
    ASSERT_EQ(plg_register_builtin(session, host_entries()), PLG_OK);
    EXPECT_EQ(plg_end_registration(session, nullptr, nullptr), PLG_E_NO_CLASS);
    plg_session_close(&session);
}

TEST_F(PluginSessionTest, ScanningAFolderEndsAtAFileTheCacheDoesNotKnow) {
    run([&](PluginSession& session) {
        // Written after the pass has ended, so the cache knows SAMPLE.X32 but not this file.
        drives.put("ADDONS/TOOLS.X32", "added after the pass");
        IBoaCache* cache = plg_get_cache(&session);
        int seen = 0;
        // The callback runs for known files before the unknown one stops the scan, so a caller can
        // have seen entries even when the result is a failure.
        const BoaResult result = cache->vtbl->ScanFolder(
            cache, addons, 0,
            [](IBoaDict*, const char*, uint32_t, uint32_t, uint32_t, IBoaDict*, IBoaDict*, const BoaGuid*,
               const BoaGuid*, void* user) {
                ++*static_cast<int*>(user);
                return PLG_OK;
            },
            &seen);
        EXPECT_EQ(result, PLG_E_NOT_FOUND);  // after SAMPLE.X32, which sorts first
        EXPECT_EQ(seen, 1);
        cache->vtbl->Release(cache);
    });
}

TEST_F(PluginSessionTest, TheSharedFolderIsMadeUnderCommonFilesAndRecorded) {
    PluginSession* session = nullptr;
    ASSERT_EQ(plg_session_create(nullptr, nullptr, test_host_class, &session), PLG_OK);
    char path[64];
    // Without leave to make the folder, a missing one is reported and nothing is created.
    EXPECT_EQ(plg_get_shared_folder(session, path, sizeof path, false), PLG_E_NOT_FOUND);
    ASSERT_EQ(plg_get_shared_folder(session, path, sizeof path, true), PLG_OK);
    EXPECT_STREQ(path, "C:\\Program Files\\Common Files\\Brightmoor\\Addons\\");
    EXPECT_TRUE(drives.exists("Program Files/Common Files/Brightmoor/Addons"));
    auto key = os::registry_open_key(os::RegistryKey::local_machine, "Software\\Brightmoor\\BOA");
    ASSERT_TRUE(key);
    // The registry keeps the path without the closing backslash, while the path handed to the
    // caller ends in one.
    EXPECT_EQ(std::get<std::string>(*os::registry_query_value(*key, "SharedAddonsDir")),
              "C:\\Program Files\\Common Files\\Brightmoor\\Addons");
    (void)os::registry_close_key(*key);
    // A buffer too small for the path is refused, whichever value the path came from.
    char small[20];
    EXPECT_EQ(plg_get_shared_folder(session, small, sizeof small, true), PLG_E_BAD_SIZE);
    plg_session_close(&session);
}

}  // namespace
}  // namespace qs::test
