/*
 * Runs the plug-in host on scratch drives with a real plug-in module, and checks what plug-ins are
 * told and what the player's own interfaces answer. The fixture's tests call boa_init themselves,
 * reach player objects through the session and call them by their function tables; the fixture's
 * destructor ends the host and clears its hooks. The plug-in's counters live in its module, so a
 * separate hold on that module lets them be read after the host has stopped. The last test drives
 * a whole player instead and judges the plug-in by the pixels in the window.
 */
#include "plugins/plugin_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/gdi_objects.h"
#include "platform/os/memory.h"
#include "platform/os/modules.h"
#include "plugins/interface_objects.h"
#include "plugins/player_classes.h"
#include "presentation/stage/display_objects.h"
#include "support/player.h"
#include "support/scratch_drives.h"

namespace qs::test {
namespace {

// Written relative to drive C: with forward slashes, as the scratch drives take it; place_plugin
// turns it into a Windows path.
constexpr const char* shared_addons = "Program Files/Common Files/Brightmoor/Addons";

// The notice plug-in's counters, read through a hold of its own on the module the player loads.
class NoticePlugin {
public:
    // The file has to be in place before this runs, so the tests hand place_plugin's result
    // straight in or copy the file first.
    explicit NoticePlugin(const std::string& path) : module_(*os::load_module(path)) {}
    ~NoticePlugin() { (void)os::free_module(module_); }
    // The symbol is called as a function without arguments that returns int, so the name must be
    // one the module exports in that shape.
    int counter(const char* name) const { return reinterpret_cast<int (*)()>(os::module_symbol(module_, name))(); }
    std::string product() const {
        return reinterpret_cast<const char* (*)()>(os::module_symbol(module_, "notice_plugin_product"))();
    }

private:
    os::ModuleId module_;
};

class PluginHostTest : public ::testing::Test {
protected:
    PluginHostTest() { boa_create_symbol_dict(); }
    ~PluginHostTest() override {
        // Some tests have already called boa_term when they get here, so a second call on a
        // stopped host has to be harmless.
        boa_term();
        // Without this the piece path set by open_piece would still be answered in the next test.
        boa_set_hooks({});
    }

    // Puts the notice plug-in into a folder of drive C: and answers its Windows path.
    std::string place_plugin(const std::string& folder) const {
        // Copying a file does not make its folder, so the folder comes first.
        drives.make_folder(folder);
        std::filesystem::copy_file(NOTICE_PLUGIN, drives.host(folder + "/NOTICE.X32"));
        // For "LESSON/ADDONS" this gives C:\LESSON\ADDONS\NOTICE.X32 once the slashes are turned.
        std::string path = "C:\\" + folder + "\\NOTICE.X32";
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }

    void open_piece(std::string path) {
        // The closure owns its copy of the path, so the hook can be asked long after this call has
        // returned.
        boa_set_hooks({.piece_path = [path = std::move(path)] { return path; }, .presentation_window = {}});
    }

    // Counts the class registrations reported for a folder mask, which lets a test tell the piece
    // folder's entries from the player's.
    static int registrations_under(uint32_t mask) {
        int count = 0;
        (void)boa_enum_classes(
            [](IBoaDict*, const char*, uint32_t, uint32_t, uint32_t, IBoaDict*, IBoaDict*, const BoaGuid*,
               const BoaGuid*, void* user) {
                // The count arrives through the user pointer because the callback captures
                // nothing, as it must to pass for a plain function.
                ++*static_cast<int*>(user);
                return PLG_OK;
            },
            &count, mask);
        return count;
    }

    // Creates an object through the running session, so boa_init has to come first. The caller
    // owns the reference and gives it back with plg_release. A failed creation is recorded but
    // does not end the test.
    template <typename Interface>
    static Interface* player_interface(const BoaGuid& iid, const BoaGuid& class_id = CLSID_BoaPlayer) {
        void* object = nullptr;
        EXPECT_EQ(plg_create_instance(boa_get_session(), class_id, iid, &object), PLG_OK);
        return static_cast<Interface*>(object);
    }

    // As a member it outlives the destructor's body, so the drives are still there while boa_term
    // runs.
    ScratchDrives drives;
};

TEST_F(PluginHostTest, ASharedPluginHearsOfEachStartAndStopAndUsesWhatThePlayerOffers) {
    const NoticePlugin plugin{place_plugin(shared_addons)};
    ASSERT_EQ(boa_init(), PLG_OK);
    EXPECT_EQ(plugin.counter("notice_plugin_startups"), 1);
    EXPECT_EQ(plugin.counter("notice_plugin_checks"), 10);
    EXPECT_EQ(plugin.product(), "Quillscape");
    // Still zero here, so the one counted after boa_term can only come from the stop.
    EXPECT_EQ(plugin.counter("notice_plugin_shutdowns"), 0);
    boa_term();
    EXPECT_EQ(plugin.counter("notice_plugin_shutdowns"), 1);
    EXPECT_EQ(drives.read("WINDOWS/Quill35.mch").substr(0, 16), "BoaCacheWin32_32");
    // Zero after the stop shows that the interface objects taken during the run were all given
    // back.
    EXPECT_EQ(plg_live_interface_objects(), 0u);

    // The next start knows the plug-in from the cache, and tells it again.
    ASSERT_EQ(boa_init(), PLG_OK);
    // Two and not one, because the test's own hold kept the module loaded over the stop and its
    // counters went on from where they were.
    EXPECT_EQ(plugin.counter("notice_plugin_startups"), 2);
    boa_term();
    EXPECT_EQ(plugin.counter("notice_plugin_shutdowns"), 2);
}

TEST_F(PluginHostTest, APieceFolderOfItsOwnIsRegisteredWhileThePieceIsOpen) {
    const NoticePlugin plugin{place_plugin("LESSON/ADDONS")};
    ASSERT_EQ(boa_init(), PLG_OK);
    // A start does not look into LESSON, since no piece is open yet.
    EXPECT_EQ(plugin.counter("notice_plugin_startups"), 0);

    open_piece("C:\\LESSON\\INTRO.QPP");
    std::string folder;
    // Asking registers nothing: the startup count is still to rise when the folder is registered
    // below.
    EXPECT_TRUE(boa_piece_folder_is_new(&folder));
    EXPECT_EQ(folder, "C:\\LESSON\\ADDONS\\");
    // Starts as the opposite of the expected answer, so the true must have been written by the
    // call.
    bool registered = false;
    ASSERT_EQ(boa_register_piece_folder(registered), PLG_OK);
    EXPECT_TRUE(registered);
    EXPECT_EQ(plugin.counter("notice_plugin_startups"), 1);
    EXPECT_EQ(registrations_under(addon_mask::piece), 2);
    // The plug-in's two registrations carry the piece mask alone; none may show up as the
    // player's.
    EXPECT_EQ(registrations_under(addon_mask::player), 0);

    ASSERT_EQ(boa_release_piece_folder(), PLG_OK);
    EXPECT_EQ(plugin.counter("notice_plugin_shutdowns"), 1);
    EXPECT_EQ(registrations_under(addon_mask::piece), 0);
    boa_term();
    // The plug-in was already told when the piece folder was released, so ending the host must not
    // tell it again.
    EXPECT_EQ(plugin.counter("notice_plugin_shutdowns"), 1);
}

TEST_F(PluginHostTest, APieceBesideTheSharedFolderInOtherLettersAddsNoPass) {
    const NoticePlugin plugin{place_plugin(shared_addons)};
    ASSERT_EQ(boa_init(), PLG_OK);
    // The ADDONS folder beside this piece is the shared folder again, differing only in the case
    // of its letters. A comparison that minded case would take it for a new folder and start the
    // plug-in twice.
    open_piece("c:\\PROGRAM FILES\\common files\\BRIGHTMOOR\\INTRO.QPP");
    EXPECT_FALSE(boa_piece_folder_is_new());
    bool registered = true;
    ASSERT_EQ(boa_register_piece_folder(registered), PLG_OK);
    EXPECT_FALSE(registered);
    EXPECT_EQ(plugin.counter("notice_plugin_startups"), 1);
    // Releasing is accepted though nothing was registered for the piece, and the shared plug-in
    // must not hear of a stop.
    ASSERT_EQ(boa_release_piece_folder(), PLG_OK);
    EXPECT_EQ(plugin.counter("notice_plugin_shutdowns"), 0);

    open_piece("");
    std::string path;
    EXPECT_EQ(boa_folder_path(path, static_cast<int32_t>(AddonFolder::piece)), static_cast<BoaResult>(-1));
    // A number that names no folder gets the same answer as the request above.
    EXPECT_EQ(boa_folder_path(path, 9), static_cast<BoaResult>(-1));
}

TEST_F(PluginHostTest, TheBuiltInModuleListsFourteenRecordsAndStaysWhileItsObjectsLive) {
    ASSERT_EQ(boa_init(), PLG_OK);
    const EntryPoints entries = boa_builtin_entries();
    IBoaAllocator* allocator = boa_get_session()->allocator;
    BoaClassInfo* list = nullptr;
    ASSERT_EQ(entries.class_info(allocator, &list), PLG_OK);
    // The list carries no count; a record whose interface id is all zero ends it and is not
    // counted. The list was allocated with the allocator passed in, so it is freed through that
    // one too.
    int records = 0;
    while (!plg_guid_equal(list[records].interface_id, BoaGuid{})) ++records;
    EXPECT_EQ(records, 14);
    EXPECT_TRUE(plg_guid_equal(list[0].class_id, CLSID_BoaPlayer));
    EXPECT_TRUE(plg_guid_equal(list[0].interface_id, IID_IClassFactory));
    EXPECT_TRUE(plg_guid_equal(list[1].interface_id, IID_IBoaHandleMem));
    allocator->vtbl->Free(allocator, list);

    void* factory = nullptr;
    // Listing a factory record does not mean that one is handed out here: even the player class is
    // answered with no class.
    EXPECT_EQ(entries.class_object(&CLSID_BoaPlayer, &IID_IClassFactory, &factory), PLG_E_NO_CLASS);
    // An interface id in the place of the class id is refused in the same way.
    EXPECT_EQ(entries.class_form(&IID_IBoaUtils, nullptr, nullptr, nullptr), PLG_E_NO_CLASS);
    EXPECT_EQ(entries.can_unload(), PLG_OK);
    auto* info = player_interface<IBoaInfo>(IID_IBoaInfo);
    // One live object is enough to keep the module from unloading.
    EXPECT_EQ(entries.can_unload(), PLG_E_CANNOT_UNLOAD);
    void* other = nullptr;
    // A refused query must leave the reference count alone. Had it added one, the single release
    // below would not end the object and can_unload would still refuse.
    EXPECT_EQ(plg_query(info, IID_IBoaGraphicsContext, &other), PLG_E_NO_INTERFACE);
    plg_release(info);
    EXPECT_EQ(entries.can_unload(), PLG_OK);
}

TEST_F(PluginHostTest, HandlesStopAtTheTablesLimitAndIgnoreWhatIsNotTheirs) {
    ASSERT_EQ(boa_init(), PLG_OK);
    auto* memory = player_interface<IBoaHandleMem>(IID_IBoaHandleMem);
    std::vector<BoaHandle> handles;
    handles.reserve(8160);
    for (int i = 0; i < 8160; ++i) handles.push_back(memory->vtbl->NewHandle(memory, 4));
    // Zero is the answer when no handle can be given, so it may not occur among the first 8160.
    EXPECT_EQ(std::count(handles.begin(), handles.end(), 0u), 0);
    // Handles are numbered from 1 in the order given, so the last one equals the table's limit,
    // and the next request gets 0.
    EXPECT_EQ(handles.back(), 8160u);
    EXPECT_EQ(memory->vtbl->NewHandle(memory, 4), 0u);

    // A freed entry is taken again last; twice freed, and never given, are ignored.
    memory->vtbl->DisposeHandle(memory, 7);
    memory->vtbl->DisposeHandle(memory, 7);
    memory->vtbl->DisposeHandle(memory, 9000);
    memory->vtbl->DisposeHandle(memory, 0);
    // A freed handle answers every request with its empty result: size 0, a null address and a
    // failed resize.
    EXPECT_EQ(memory->vtbl->GetHandleSize(memory, 7), 0u);
    EXPECT_EQ(memory->vtbl->LockHandle(memory, 7), nullptr);
    EXPECT_EQ(memory->vtbl->SetHandleSize(memory, 7, 8), 0);
    // Entry 7 is the only free one in a full table, so the new handle must be 7.
    EXPECT_EQ(memory->vtbl->NewHandleClear(memory, 4), 7u);
    // The list still contains 7, now the number of the new handle, so this loop frees that one as
    // well.
    for (const BoaHandle handle : handles) memory->vtbl->DisposeHandle(memory, handle);
    plg_release(memory);
}

TEST_F(PluginHostTest, InformationIsCutToTheBufferAndChecked) {
    ASSERT_EQ(boa_init(), PLG_OK);
    auto* info = player_interface<IBoaInfo>(IID_IBoaInfo);
    struct Case {
        int32_t selector;
        int32_t size;
        BoaResult result;
        const char* text;
    };
    // A text too long for the buffer is cut and still ends in a terminator: size 4 leaves room for
    // three letters, and the result is PLG_OK. Selector 2 reports a bad state but empties the
    // buffer, unlike the selectors out of range. A null text means the buffer is not compared.
    const Case cases[] = {
        {BOA_INFO_PLAYER_KIND, 64, PLG_OK, "Projector"},
        {BOA_INFO_PRODUCT_NAME, 4, PLG_OK, "Qui"},
        {BOA_INFO_VERSION, 64, PLG_OK, "1.0 (32-bit)"},
        {2, 64, PLG_E_BAD_STATE, ""},
        {7, 64, PLG_E_BAD_SELECTOR, nullptr},
        {-1, 64, PLG_E_BAD_SELECTOR, nullptr},
        {BOA_INFO_PRODUCT_NAME, 0, PLG_E_INVALID_ARG, nullptr},
    };
    for (const Case& each : cases) {
        // Filled anew for each case, so an empty text afterwards is something the call wrote.
        char buffer[64] = "untouched";
        EXPECT_EQ(info->vtbl->GetInfo(info, each.selector, buffer, each.size), each.result) << each.selector;
        if (each.text != nullptr) {
            EXPECT_STREQ(buffer, each.text) << each.selector;
        }
    }
    char path[260];
    ASSERT_EQ(info->vtbl->GetInfo(info, BOA_INFO_PROGRAM_PATH, path, sizeof path), PLG_OK);
    // The drive letter is left out of the comparison; only the form of a full path matters.
    EXPECT_EQ(std::string(path).substr(1, 2), ":\\");
    plg_release(info);
}

TEST_F(PluginHostTest, UtilitiesConvertValuesAndKeepOneSymbolForAName) {
    ASSERT_EQ(boa_init(), PLG_OK);
    auto* utils = player_interface<IBoaUtils>(IID_IBoaUtils);
    BoaSymbol foo = 0, upper = 0, longer = 0, cut = 0;
    ASSERT_EQ(utils->vtbl->StringToSymbol(utils, "Foo", &foo), PLG_OK);
    ASSERT_EQ(utils->vtbl->StringToSymbol(utils, "FOO", &upper), PLG_OK);
    // Names that differ only in case share a symbol, and the symbol keeps the spelling that came
    // first, as the read back of "Foo" shows.
    EXPECT_EQ(foo, upper);
    // Only the first 31 characters count: forty letters and their first 31 give the same symbol.
    const std::string forty(40, 'x');
    ASSERT_EQ(utils->vtbl->StringToSymbol(utils, forty.c_str(), &longer), PLG_OK);
    ASSERT_EQ(utils->vtbl->StringToSymbol(utils, forty.substr(0, 31).c_str(), &cut), PLG_OK);
    EXPECT_EQ(longer, cut);
    EXPECT_NE(longer, foo);
    char name[8];
    EXPECT_EQ(utils->vtbl->SymbolToString(utils, foo, name, sizeof name), PLG_OK);
    EXPECT_STREQ(name, "Foo");
    // No name was given the number 999, so it is refused.
    EXPECT_EQ(utils->vtbl->SymbolToString(utils, 999, name, sizeof name), PLG_E_INVALID_ARG);

    BoaValue value{};
    int32_t integer = 7;
    ASSERT_EQ(utils->vtbl->FloatToValue(utils, -2.7, &value), PLG_OK);
    EXPECT_EQ(utils->vtbl->ValueToInteger(utils, &value, &integer), PLG_OK);
    // The fraction is dropped towards zero: -2.7 gives -2, where rounding down would give -3.
    EXPECT_EQ(integer, -2);
    char* locked = nullptr;
    EXPECT_EQ(utils->vtbl->ValueLockString(utils, &value, &locked), PLG_E_NOT_STRING);
    ASSERT_EQ(utils->vtbl->ValueRelease(utils, &value), PLG_OK);
    EXPECT_EQ(value.type, static_cast<uint32_t>(BOA_VALUE_NONE));

    // Taken before the string value is made, so that its memory can be shown to go back when the
    // value is released.
    const uint32_t blocks = os::live_block_count();
    ASSERT_EQ(utils->vtbl->StringToValue(utils, "lesson", &value), PLG_OK);
    int32_t length = 0;
    EXPECT_EQ(utils->vtbl->ValueStringLength(utils, &value, &length), PLG_OK);
    // The length leaves out the terminator.
    EXPECT_EQ(length, 6);
    EXPECT_EQ(utils->vtbl->ValueToInteger(utils, &value, &integer), PLG_E_NOT_INTEGER);
    // A failed conversion still writes its result: the -2 from before is replaced by 0.
    EXPECT_EQ(integer, 0);
    ASSERT_EQ(utils->vtbl->ValueLockString(utils, &value, &locked), PLG_OK);
    EXPECT_STREQ(locked, "lesson");
    // The lock is given back before the value is released, since the address is good only while
    // the string is locked.
    EXPECT_EQ(utils->vtbl->ValueUnlockString(utils, &value), PLG_OK);
    ASSERT_EQ(utils->vtbl->ValueRelease(utils, &value), PLG_OK);
    EXPECT_EQ(os::live_block_count(), blocks);

    const BoaRect rect{1, 2, 3, 4};
    BoaRect back{};
    BoaPoint point{};
    ASSERT_EQ(utils->vtbl->RectToValue(utils, &rect, &value), PLG_OK);
    EXPECT_EQ(utils->vtbl->ValueToRect(utils, &value, &back), PLG_OK);
    // The rectangle's fields run top, left, bottom, right, so the third number is the bottom.
    EXPECT_EQ(back.bottom, 3);
    // A value keeps its kind: a rectangle is not taken for a point, though it holds enough numbers
    // for one.
    EXPECT_EQ(utils->vtbl->ValueToPoint(utils, &value, &point), PLG_E_INVALID_ARG);
    (void)utils->vtbl->ValueRelease(utils, &value);

    EXPECT_EQ(utils->vtbl->Unsupported7(utils, nullptr, nullptr, nullptr, nullptr, nullptr), PLG_E_UNSUPPORTED);
    EXPECT_EQ(utils->vtbl->Reserved34(utils, nullptr, nullptr), PLG_OK);
    plg_release(utils);
}

// A stream attached over a block, opened as the test says.
class Stream {
public:
    // Attaches a block to a new stream buffer and asks the same object for its reading and writing
    // interface. The result of attaching is kept and not checked here, so a test can build a
    // stream whose attaching is refused. With block 0 the buffer supplies the memory itself.
    Stream(int32_t capacity, int32_t access, int32_t length, uint32_t block = 0) {
        void* object = nullptr;
        EXPECT_EQ(plg_create_instance(boa_get_session(), CLSID_BoaStream, IID_IBoaStreamBuffer, &object), PLG_OK);
        buffer = static_cast<IBoaStreamBuffer*>(object);
        attached = buffer->vtbl->Attach(buffer, capacity, access, block, length);
        EXPECT_EQ(plg_query(buffer, IID_IBoaStream, &object), PLG_OK);
        stream = static_cast<IBoaStream*>(object);
    }
    ~Stream() {
        // The query added a reference of its own, so both interfaces have to be released before
        // the object goes.
        plg_release(stream);
        plg_release(buffer);
    }
    IBoaStreamBuffer* buffer;
    IBoaStream* stream;
    BoaResult attached;
};

TEST_F(PluginHostTest, StreamsOpenAsTheirAccessAllowsAndStayInsideTheirBlock) {
    ASSERT_EQ(boa_init(), PLG_OK);
    const uint32_t blocks = os::live_block_count();
    {
        const MemHandle settings = os::global_alloc(5, os::memory_flag::movable);
        std::memcpy(os::global_address(settings), "swipe", 5);
        // The buffer takes over the settings block: the test never frees it, yet the count of live
        // blocks is back to its old value after this scope.
        Stream read_only{16, BOA_ACCESS_READ, 5, static_cast<uint32_t>(settings)};
        ASSERT_EQ(read_only.attached, PLG_OK);
        IBoaStream* stream = read_only.stream;
        int32_t done = -1;
        char bytes[16] = {};
        EXPECT_EQ(stream->vtbl->Read(stream, bytes, 1, &done), PLG_E_NOT_OPEN);
        EXPECT_EQ(stream->vtbl->Open(stream, BOA_OPEN_WRITE, 1), PLG_E_ACCESS);
        EXPECT_EQ(stream->vtbl->Open(stream, BOA_OPEN_READ_WRITE, 1), PLG_E_ACCESS);
        // The access is right here; it is the last argument, 3, that is refused, where 1 is
        // accepted next.
        EXPECT_EQ(stream->vtbl->Open(stream, BOA_OPEN_READ, 3), PLG_E_BAD_PARAM);
        ASSERT_EQ(stream->vtbl->Open(stream, BOA_OPEN_READ, 1), PLG_OK);
        EXPECT_EQ(stream->vtbl->Open(stream, BOA_OPEN_READ, 1), PLG_E_ALREADY_OPEN);
        // Looking ahead does not move the position, so the read that follows still begins at the
        // first letter.
        EXPECT_EQ(stream->vtbl->ReadAhead(stream, bytes, 3, &done), PLG_OK);
        // Eight bytes are asked for and five are there. The result reports the end of the data,
        // but the five are delivered and done tells how many.
        EXPECT_EQ(stream->vtbl->Read(stream, bytes, 8, &done), PLG_E_END_OF_DATA);
        EXPECT_EQ(done, 5);
        EXPECT_STREQ(bytes, "swipe");
        EXPECT_EQ(stream->vtbl->Write(stream, "x", 1, &done), PLG_E_ACCESS);

        // A position past the end is legal and reads nothing; one before the start is refused.
        EXPECT_EQ(stream->vtbl->SetPosition(stream, 12), PLG_OK);
        EXPECT_EQ(stream->vtbl->Read(stream, bytes, 4, &done), PLG_E_END_OF_DATA);
        EXPECT_EQ(done, 0);
        EXPECT_EQ(stream->vtbl->SetPosition(stream, -1), PLG_E_BAD_PARAM);
        EXPECT_EQ(stream->vtbl->Close(stream), PLG_OK);
        EXPECT_EQ(stream->vtbl->Close(stream), PLG_E_NOT_OPEN);
    }
    EXPECT_EQ(os::live_block_count(), blocks);

    // One byte more than the capacity; a negative length and a capacity of zero are refused below
    // as well.
    Stream too_long{8, BOA_ACCESS_READ_WRITE, 9};
    EXPECT_EQ(too_long.attached, PLG_E_BAD_PARAM);
    EXPECT_EQ(Stream(8, BOA_ACCESS_READ_WRITE, -1).attached, PLG_E_BAD_PARAM);
    EXPECT_EQ(Stream(0, BOA_ACCESS_READ_WRITE, 0).attached, PLG_E_BAD_PARAM);

    Stream written{4, BOA_ACCESS_WRITE, 0};
    IBoaStream* stream = written.stream;
    ASSERT_EQ(stream->vtbl->Open(stream, BOA_OPEN_WRITE, BOA_SEEK_NONE), PLG_OK);
    int32_t done = 0;
    EXPECT_EQ(stream->vtbl->Write(stream, "fade", 4, &done), PLG_OK);
    // The four letters have filled the block exactly, so nothing more fits, and done goes back
    // from 4 to 0.
    EXPECT_EQ(stream->vtbl->Write(stream, "!", 1, &done), PLG_E_FULL);
    EXPECT_EQ(done, 0);
    // Opened without seeking, the stream refuses even position 0.
    EXPECT_EQ(stream->vtbl->SetPosition(stream, 0), PLG_E_NOT_SEEKABLE);
    uint32_t block = 0;
    int32_t length = 0;
    // Detaching works while the stream is open and passes the block to the caller, who has to free
    // it. From then on the buffer and the stream both answer that nothing is open.
    ASSERT_EQ(written.buffer->vtbl->Detach(written.buffer, &block, &length), PLG_OK);
    EXPECT_EQ(length, 4);
    // The length is given because the block holds the four letters without a terminator.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(os::global_address(MemHandle{block})), 4), "fade");
    os::global_free(MemHandle{block});
    EXPECT_EQ(written.buffer->vtbl->Detach(written.buffer, &block, &length), PLG_E_NOT_OPEN);
    EXPECT_EQ(stream->vtbl->GetLength(stream, &length), PLG_E_NOT_OPEN);
}

TEST_F(PluginHostTest, ContextsBlitBetweenLentDrawingsAndTheLockedOneKeepsItsDc) {
    ASSERT_EQ(boa_init(), PLG_OK);
    gfx::DeviceContext drawing;
    (void)drawing.select_bitmap(std::make_shared<gfx::Bitmap>(gfx::PixelFormat::rgb32, Size{8, 8}));
    (void)drawing.fill_rect({0, 0, 8, 8}, gfx::Brush::solid(rgb(255, 0, 0)));
    gfx::DeviceContext target;
    (void)target.select_bitmap(std::make_shared<gfx::Bitmap>(gfx::PixelFormat::rgb32, Size{8, 8}));
    (void)target.fill_rect({0, 0, 8, 8}, gfx::Brush::solid(rgb(255, 255, 255)));
    // A context descriptor names a drawing by number, so each drawing is lent for an id. The ids
    // are returned at the end, after the contexts that use them and before the drawings themselves
    // go.
    const DcId source_id = plg_lend_dc(drawing);
    const DcId target_id = plg_lend_dc(target);

    auto* utils = player_interface<IBoaUtils>(IID_IBoaUtils);
    IBoaGraphicsContext* from = nullptr;
    IBoaGraphicsContext* to = nullptr;
    BoaContextDescriptor descriptor{BOA_CONTEXT_OFFSCREEN, static_cast<uint32_t>(source_id), 0, {0, 0}};
    ASSERT_EQ(utils->vtbl->NewGraphicsContext(utils, &descriptor, &from), PLG_OK);
    descriptor = {BOA_CONTEXT_WINDOW, static_cast<uint32_t>(target_id), 0, {0, 0}};
    ASSERT_EQ(utils->vtbl->NewGraphicsContext(utils, &descriptor, &to), PLG_OK);
    // The drawing's id is still good; only the kind makes this descriptor invalid.
    descriptor.kind = 4;
    IBoaGraphicsContext* refused = nullptr;
    EXPECT_EQ(utils->vtbl->NewGraphicsContext(utils, &descriptor, &refused), PLG_E_INVALID_ARG);

    // The left half of the drawing, inverted, into the target's top-left quarter.
    const BoaRect source_rect{0, 0, 8, 4};
    const BoaRect destination{0, 0, 4, 4};
    EXPECT_EQ(to->vtbl->Blit(to, &destination, from, &source_rect, 1, nullptr, nullptr), PLG_E_UNSUPPORTED);
    // The 2 in the first colour is what gets the call refused; the second colour is all zero.
    const BoaBlitColors odd{{0, 0, 0, 2}, {0, 0, 0, 0}};
    EXPECT_EQ(to->vtbl->Blit(to, &destination, from, &source_rect, BOA_BLIT_COPY, &odd, nullptr), PLG_E_INVALID_ARG);
    ASSERT_EQ(to->vtbl->Blit(to, &destination, from, &source_rect, BOA_BLIT_NOT_COPY, nullptr, nullptr), PLG_OK);
    // Red (255, 0, 0) inverted gives (0, 255, 255). Column 5 lies right of the four columns
    // written and stays white.
    EXPECT_EQ(target.pixel({1, 1}), rgb(0, 255, 255));
    EXPECT_EQ(target.pixel({5, 1}), rgb(255, 255, 255));
    int32_t depth = 0;
    EXPECT_EQ(to->vtbl->GetDepth(to, &depth), PLG_OK);
    EXPECT_EQ(depth, 32);
    plg_release(from);
    plg_release(to);
    plg_release(utils);
    plg_release_dc(source_id);
    plg_release_dc(target_id);

    // A change notice with no display object to tell refuses the rectangle.
    auto* notice = player_interface<IBoaChangeNotice>(IID_IBoaChangeNotice, CLSID_BoaChangeNotice);
    const BoaRect changed{0, 0, 10, 10};
    EXPECT_EQ(notice->vtbl->AddRedrawRect(notice, &changed), PLG_E_BAD_STATE);
    plg_release(notice);

    auto* player = player_interface<IBoaPlayer>(IID_IBoaPlayer);
    IBoaGraphicsContext* stage = nullptr;
    ASSERT_EQ(player->vtbl->GetGraphicsContext(player, &stage), PLG_OK);
    BoaContextDescriptor held{};
    ASSERT_EQ(stage->vtbl->GetContext(stage, &held), PLG_OK);
    EXPECT_EQ(held.kind, BOA_CONTEXT_WINDOW);
    descriptor = {BOA_CONTEXT_OFFSCREEN, 0, 0, {0, 0}};
    // The stage's context is locked to its window, so another descriptor is refused and the kind
    // read back afterwards is unchanged.
    EXPECT_EQ(stage->vtbl->SetContext(stage, &descriptor), static_cast<BoaResult>(-1));
    BoaContextDescriptor after{};
    ASSERT_EQ(stage->vtbl->GetContext(stage, &after), PLG_OK);
    EXPECT_EQ(after.kind, held.kind);
    plg_release(stage);
    plg_release(player);
}

// In the running player: a plug-in beside the piece hears of the opening and draws on the stage through the
// presentation window's context.
TEST(PluginHostPlayer, APluginBesideThePieceDrawsOnTheStageWhenThePieceOpens) {
    Player player{PieceBuilder{}};
    player.run();
    // The baseline without the plug-in: white at the place that turns black later. The mask drops
    // the top byte so that only the colour is compared.
    EXPECT_EQ(player.ui.shown(dsp_window(), {10, 5}) & 0xFFFFFF, 0xFFFFFFu);
    player.drives.make_folder("Lessons/ADDONS");
    std::filesystem::copy_file(NOTICE_PLUGIN, player.drives.host("Lessons/ADDONS/NOTICE.X32"));
    const NoticePlugin plugin{"C:\\Lessons\\ADDONS\\NOTICE.X32"};
    // The folder was made after the first opening, so the piece has to be opened again for the
    // plug-in to be found.
    ASSERT_EQ(player.reopen(), Error::none);
    EXPECT_EQ(plugin.counter("notice_plugin_startups"), 1);
    EXPECT_EQ(plugin.counter("notice_plugin_stage_drawings"), 1);
    EXPECT_EQ(player.ui.shown(dsp_window(), {10, 5}) & 0xFFFFFF, 0u);
    // White further right shows that the plug-in painted only a part and did not simply blacken
    // the stage.
    EXPECT_EQ(player.ui.shown(dsp_window(), {50, 5}) & 0xFFFFFF, 0xFFFFFFu);
    player.close();
    EXPECT_EQ(plugin.counter("notice_plugin_shutdowns"), 1);
}

}  // namespace
}  // namespace qs::test
