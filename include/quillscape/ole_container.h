/* Embedded objects: what the player's container for them expects of the support library that a piece with
 * embedded objects loads ("Q3WOLE32.DLL", found beside the player or in the system folder), and of the object
 * servers behind it. No such library ships with the player; without one every object shows the picture stored
 * with it.
 *
 * The library exports the twenty functions of QOLE_SUPPORT_EXPORTS, under those names; a library that lacks one
 * is refused. Everything else of the object run time the player reaches through them: asked for IID_IOleRunTime
 * with a null object, OleStdQueryInterface answers the run time itself (IOleRunTime), which loads, saves and draws
 * objects, makes storages in memory and monikers. The run time's Initialize receives a QoleHost with the few
 * services of the player that a server needs to draw.
 *
 * Every object is reached through a pointer to a table of functions whose first three are QueryInterface, AddRef
 * and Release. Results are QOLE_S_OK (0) for success, QOLE_S_FALSE (1) for a negative answer, or a failure with the
 * top bit set. Windows, device contexts and menus are the player's 32-bit ids; 0 is none. Texts are Windows-1252
 * bytes, NUL-terminated. Rectangles are left, top, right, bottom, in the coordinates each call names. All calls
 * come on the player's one thread; a server calls back into the player's sites from within the player's calls. */
#ifndef QUILLSCAPE_OLE_CONTAINER_H
#define QUILLSCAPE_OLE_CONTAINER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t QoleResult;

#define QOLE_S_OK ((QoleResult)0)
#define QOLE_S_FALSE ((QoleResult)1)
#define QOLE_E_NOTIMPL ((QoleResult)0x80004001u)
#define QOLE_E_NOINTERFACE ((QoleResult)0x80004002u)
#define QOLE_E_POINTER ((QoleResult)0x80004003u)
#define QOLE_E_FAIL ((QoleResult)0x80004005u)
#define QOLE_SUCCEEDED(result) ((QoleResult)(result) >= 0)

typedef struct QoleGuid {
    uint8_t bytes[16];
} QoleGuid;

typedef struct QoleRect {
    int32_t left, top, right, bottom;
} QoleRect;

typedef struct QoleSize {
    int32_t width, height;
} QoleSize;

/* The identifiers: IID_IUnknown has its usual value; ours share their last twelve bytes and differ in the first
 * four. */
#define QOLE_DEFINE_GUID(name, first)                                                                                 \
    __attribute__((unused)) static const QoleGuid name = {                                                            \
        {(first)&0xFF, ((first) >> 8) & 0xFF, ((first) >> 16) & 0xFF, ((first) >> 24) & 0xFF, 0x51, 0x53, 0x2D, 0x65, \
         0x6D, 0x62, 0x65, 0x64, 0x64, 0x65, 0x64, 0x00}}

__attribute__((unused)) static const QoleGuid QOLE_IID_IUnknown = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
QOLE_DEFINE_GUID(IID_IOleRunTime, 0x00000001u);
QOLE_DEFINE_GUID(IID_IOleObject, 0x00000002u);
QOLE_DEFINE_GUID(IID_IViewObject, 0x00000003u);
QOLE_DEFINE_GUID(IID_IPersistStorage, 0x00000004u);
QOLE_DEFINE_GUID(IID_IOleInPlaceObject, 0x00000005u);
QOLE_DEFINE_GUID(IID_IOleInPlaceActiveObject, 0x00000006u);
QOLE_DEFINE_GUID(IID_IOleLink, 0x00000007u);
QOLE_DEFINE_GUID(IID_IOleWindow, 0x00000008u);
QOLE_DEFINE_GUID(IID_IOleClientSite, 0x00000010u);
QOLE_DEFINE_GUID(IID_IAdviseSink, 0x00000011u);
QOLE_DEFINE_GUID(IID_IOleInPlaceSite, 0x00000012u);
QOLE_DEFINE_GUID(IID_IOleInPlaceFrame, 0x00000013u);
QOLE_DEFINE_GUID(IID_IOleInPlaceUIWindow, 0x00000014u);
QOLE_DEFINE_GUID(IID_IParseDisplayName, 0x00000020u);
QOLE_DEFINE_GUID(IID_IOleContainer, 0x00000021u);
QOLE_DEFINE_GUID(IID_IOleItemContainer, 0x00000022u);
QOLE_DEFINE_GUID(IID_IOleClassFactory, 0x00000023u);

/* Draw aspects. */
#define QOLE_ASPECT_CONTENT 1u
#define QOLE_ASPECT_ICON 4u

/* Verbs the player runs besides the ones an object enumerates. */
#define QOLE_VERB_PRIMARY 0
#define QOLE_VERB_SHOW (-1)
#define QOLE_VERB_DISCARD_UNDO_STATE (-6)

/* IOleObject GetMiscStatus: the object is a link to a document elsewhere. */
#define QOLE_MISC_IS_LINK 0x40u
/* IOleObject Close: the player never asks for a save there. */
#define QOLE_CLOSE_NO_SAVE 1u
/* IOleClientSite GetMoniker: what to assign, and which moniker. */
#define QOLE_ASSIGN_IF_THERE 1u
#define QOLE_ASSIGN_FORCE 2u
#define QOLE_ASSIGN_UNASSIGN 3u
#define QOLE_ASSIGN_TEMPORARY 4u
#define QOLE_WHICH_CONTAINER 1u
#define QOLE_WHICH_RELATIVE 2u
#define QOLE_WHICH_FULL 3u
/* IViewObject SetAdvise: send the first change at once. */
#define QOLE_ADVISE_PRIME_FIRST 4u
/* IOleLink SetUpdateOptions. */
#define QOLE_UPDATE_ALWAYS 1u
#define QOLE_UPDATE_ON_CALL 3u
/* Storage modes. */
#define QOLE_STORAGE_READ_WRITE 0x00000002u
#define QOLE_STORAGE_EXCLUSIVE 0x00000010u
#define QOLE_STORAGE_CREATE 0x00001000u
#define QOLE_STORAGE_TRANSACTED 0x00010000u
#define QOLE_STORAGE_DELETE_ON_RELEASE 0x04000000u

typedef struct IOleUnknown IOleUnknown;
#define QOLE_UNKNOWN_SLOTS(Self)                                                \
    QoleResult (*QueryInterface)(Self * self, const QoleGuid* iid, void** out); \
    uint32_t (*AddRef)(Self * self);                                            \
    uint32_t (*Release)(Self * self)

typedef struct IOleUnknownVtbl {
    QOLE_UNKNOWN_SLOTS(IOleUnknown);
} IOleUnknownVtbl;
struct IOleUnknown {
    const IOleUnknownVtbl* vtbl;
};

/* ---- What the run time makes ---- */

/* A moniker names an object for linking: an item name under a delimiter, or a composite of two. */
typedef struct IMoniker IMoniker;
typedef struct IMonikerVtbl {
    QOLE_UNKNOWN_SLOTS(IMoniker);
    /* A new text the library owns (free it with OleStdFreeString). */
    QoleResult (*GetDisplayName)(IMoniker* self, char** out);
} IMonikerVtbl;
struct IMoniker {
    const IMonikerVtbl* vtbl;
};

/* A structured store of an object's data, kept in memory. */
typedef struct IStorage IStorage;
typedef struct IStorageVtbl {
    QOLE_UNKNOWN_SLOTS(IStorage);
    /* Replaces what `destination` holds with a copy of this storage. */
    QoleResult (*CopyTo)(IStorage* self, IStorage* destination);
    QoleResult (*Commit)(IStorage* self, uint32_t flags);
} IStorageVtbl;
struct IStorage {
    const IStorageVtbl* vtbl;
};

/* ---- What an object server offers ---- */

/* One entry of an object's verb list; the name is a new text that the receiver frees with OleStdFreeString. */
typedef struct QoleVerb {
    int32_t verb;
    char* name;
    uint32_t flags;
    uint32_t attributes;
} QoleVerb;

typedef struct IEnumOLEVERB IEnumOLEVERB;
typedef struct IEnumOLEVERBVtbl {
    QOLE_UNKNOWN_SLOTS(IEnumOLEVERB);
    /* Up to `count` entries; QOLE_S_FALSE when fewer were left. */
    QoleResult (*Next)(IEnumOLEVERB* self, uint32_t count, QoleVerb* out, uint32_t* fetched);
} IEnumOLEVERBVtbl;
struct IEnumOLEVERB {
    const IEnumOLEVERBVtbl* vtbl;
};

typedef struct IOleClientSite IOleClientSite;
typedef struct IAdviseSink IAdviseSink;

typedef struct IOleObject IOleObject;
typedef struct IOleObjectVtbl {
    QOLE_UNKNOWN_SLOTS(IOleObject);
    QoleResult (*SetHostNames)(IOleObject* self, const char* container_application, const char* container_document);
    QoleResult (*Close)(IOleObject* self, uint32_t save_option);
    QoleResult (*SetMoniker)(IOleObject* self, uint32_t which, IMoniker* moniker);
    /* `position` is the object's rectangle in the client coordinates of `window`. A result of 0 or more ran it. */
    QoleResult (*DoVerb)(IOleObject* self, int32_t verb, const void* message, IOleClientSite* site, int32_t index,
                         uint32_t window, const QoleRect* position);
    QoleResult (*EnumVerbs)(IOleObject* self, IEnumOLEVERB** out);
    QoleResult (*Update)(IOleObject* self);
    /* In hundredths of a millimetre. */
    QoleResult (*GetExtent)(IOleObject* self, uint32_t aspect, QoleSize* out);
    QoleResult (*Advise)(IOleObject* self, IAdviseSink* sink, uint32_t* connection);
    QoleResult (*Unadvise)(IOleObject* self, uint32_t connection);
    QoleResult (*GetMiscStatus)(IOleObject* self, uint32_t aspect, uint32_t* status);
} IOleObjectVtbl;
struct IOleObject {
    const IOleObjectVtbl* vtbl;
};

/* A colour set: up to 256 colours as 0x00BBGGRR. */
typedef struct QoleColorSet {
    uint32_t count;
    uint32_t colors[256];
} QoleColorSet;

typedef struct IViewObject IViewObject;
typedef struct IViewObjectVtbl {
    QOLE_UNKNOWN_SLOTS(IViewObject);
    /* `bounds` in the logical coordinates of the device context `dc`. */
    QoleResult (*Draw)(IViewObject* self, uint32_t aspect, uint32_t dc, const QoleRect* bounds);
    /* QOLE_S_FALSE when the object has no colour set of its own. */
    QoleResult (*GetColorSet)(IViewObject* self, uint32_t aspect, QoleColorSet* out);
    QoleResult (*SetAdvise)(IViewObject* self, uint32_t aspect, uint32_t advise_flags, IAdviseSink* sink);
} IViewObjectVtbl;
struct IViewObject {
    const IViewObjectVtbl* vtbl;
};

typedef struct IPersistStorage IPersistStorage;
typedef struct IPersistStorageVtbl {
    QOLE_UNKNOWN_SLOTS(IPersistStorage);
    QoleResult (*GetClassID)(IPersistStorage* self, QoleGuid* out);
    QoleResult (*Save)(IPersistStorage* self, IStorage* storage, int32_t same_as_load);
    QoleResult (*SaveCompleted)(IPersistStorage* self, IStorage* storage);
} IPersistStorageVtbl;
struct IPersistStorage {
    const IPersistStorageVtbl* vtbl;
};

/* The object while it is active in place. */
typedef struct IOleInPlaceObject IOleInPlaceObject;
typedef struct IOleInPlaceObjectVtbl {
    QOLE_UNKNOWN_SLOTS(IOleInPlaceObject);
    /* The window it edits in, 0 for none. */
    QoleResult (*GetWindow)(IOleInPlaceObject* self, uint32_t* window);
    QoleResult (*InPlaceDeactivate)(IOleInPlaceObject* self);
    /* Both in the client coordinates of the container window. */
    QoleResult (*SetObjectRects)(IOleInPlaceObject* self, const QoleRect* position, const QoleRect* clip);
} IOleInPlaceObjectVtbl;
struct IOleInPlaceObject {
    const IOleInPlaceObjectVtbl* vtbl;
};

typedef struct IOleInPlaceActiveObject IOleInPlaceActiveObject;
typedef struct IOleInPlaceActiveObjectVtbl {
    QOLE_UNKNOWN_SLOTS(IOleInPlaceActiveObject);
    QoleResult (*GetWindow)(IOleInPlaceActiveObject* self, uint32_t* window);
} IOleInPlaceActiveObjectVtbl;
struct IOleInPlaceActiveObject {
    const IOleInPlaceActiveObjectVtbl* vtbl;
};

typedef struct IOleLink IOleLink;
typedef struct IOleLinkVtbl {
    QOLE_UNKNOWN_SLOTS(IOleLink);
    QoleResult (*SetUpdateOptions)(IOleLink* self, uint32_t options);
} IOleLinkVtbl;
struct IOleLink {
    const IOleLinkVtbl* vtbl;
};

/* ---- What the player offers an object: its site's interfaces, in their slot order ---- */

typedef struct IOleContainer IOleContainer;

typedef struct IOleClientSiteVtbl {
    QOLE_UNKNOWN_SLOTS(IOleClientSite);
    QoleResult (*SaveObject)(IOleClientSite* self);
    QoleResult (*GetMoniker)(IOleClientSite* self, uint32_t assign, uint32_t which, IMoniker** out);
    QoleResult (*GetContainer)(IOleClientSite* self, IOleContainer** out);
    QoleResult (*ShowObject)(IOleClientSite* self);
    QoleResult (*OnShowWindow)(IOleClientSite* self, int32_t show);
    QoleResult (*RequestNewObjectLayout)(IOleClientSite* self);
} IOleClientSiteVtbl;
struct IOleClientSite {
    const IOleClientSiteVtbl* vtbl;
};

typedef struct IAdviseSinkVtbl {
    QOLE_UNKNOWN_SLOTS(IAdviseSink);
    void (*OnDataChange)(IAdviseSink* self);
    void (*OnViewChange)(IAdviseSink* self, uint32_t aspect, int32_t index);
    void (*OnRename)(IAdviseSink* self, IMoniker* moniker);
    void (*OnSave)(IAdviseSink* self);
    void (*OnClose)(IAdviseSink* self);
} IAdviseSinkVtbl;
struct IAdviseSink {
    const IAdviseSinkVtbl* vtbl;
};

typedef struct IOleInPlaceFrame IOleInPlaceFrame;

/* The frame and its accelerators, as the in-place site describes them. */
typedef struct QoleFrameInfo {
    uint32_t size; /* sizeof(QoleFrameInfo) */
    int32_t mdi;
    uint32_t frame_window;
    uint32_t accelerators; /* the player's accelerator table, by resource number */
    uint32_t accelerator_count;
} QoleFrameInfo;

typedef struct IOleInPlaceSite IOleInPlaceSite;
typedef struct IOleInPlaceUIWindow IOleInPlaceUIWindow;
typedef struct IOleInPlaceSiteVtbl {
    QOLE_UNKNOWN_SLOTS(IOleInPlaceSite);
    QoleResult (*GetWindow)(IOleInPlaceSite* self, uint32_t* window);
    QoleResult (*ContextSensitiveHelp)(IOleInPlaceSite* self, int32_t enter);
    QoleResult (*CanInPlaceActivate)(IOleInPlaceSite* self);
    QoleResult (*OnInPlaceActivate)(IOleInPlaceSite* self);
    QoleResult (*OnUIActivate)(IOleInPlaceSite* self);
    QoleResult (*GetWindowContext)(IOleInPlaceSite* self, IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                   QoleRect* position, QoleRect* clip, QoleFrameInfo* info);
    QoleResult (*Scroll)(IOleInPlaceSite* self, QoleSize extent);
    QoleResult (*OnUIDeactivate)(IOleInPlaceSite* self, int32_t undoable);
    QoleResult (*OnInPlaceDeactivate)(IOleInPlaceSite* self);
    QoleResult (*DiscardUndoState)(IOleInPlaceSite* self);
    QoleResult (*DeactivateAndUndo)(IOleInPlaceSite* self);
    /* `position` in the client coordinates of the container window. */
    QoleResult (*OnPosRectChange)(IOleInPlaceSite* self, const QoleRect* position);
} IOleInPlaceSiteVtbl;
struct IOleInPlaceSite {
    const IOleInPlaceSiteVtbl* vtbl;
};

/* How many menus of each of the six groups (file, edit, container, object, window, help) a shared menu holds. */
typedef struct QoleMenuGroupWidths {
    int32_t width[6];
} QoleMenuGroupWidths;

typedef struct IOleInPlaceFrameVtbl {
    QOLE_UNKNOWN_SLOTS(IOleInPlaceFrame);
    QoleResult (*GetWindow)(IOleInPlaceFrame* self, uint32_t* window);
    QoleResult (*ContextSensitiveHelp)(IOleInPlaceFrame* self, int32_t enter);
    QoleResult (*GetBorder)(IOleInPlaceFrame* self, QoleRect* border);
    QoleResult (*RequestBorderSpace)(IOleInPlaceFrame* self, const QoleRect* widths);
    QoleResult (*SetBorderSpace)(IOleInPlaceFrame* self, const QoleRect* widths);
    QoleResult (*SetActiveObject)(IOleInPlaceFrame* self, IOleInPlaceActiveObject* object, const char* name);
    QoleResult (*InsertMenus)(IOleInPlaceFrame* self, uint32_t shared_menu, QoleMenuGroupWidths* widths);
    QoleResult (*SetMenu)(IOleInPlaceFrame* self, uint32_t shared_menu, uint32_t menu_descriptor,
                          uint32_t object_window);
    QoleResult (*RemoveMenus)(IOleInPlaceFrame* self, uint32_t shared_menu);
    QoleResult (*SetStatusText)(IOleInPlaceFrame* self, const char* text);
    QoleResult (*EnableModeless)(IOleInPlaceFrame* self, int32_t enable);
    /* `message` is the player's message record; QOLE_S_OK when the player's accelerators took it. */
    QoleResult (*TranslateAccelerator)(IOleInPlaceFrame* self, const void* message, uint32_t command);
} IOleInPlaceFrameVtbl;
struct IOleInPlaceFrame {
    const IOleInPlaceFrameVtbl* vtbl;
};

typedef struct IOleInPlaceUIWindowVtbl {
    QOLE_UNKNOWN_SLOTS(IOleInPlaceUIWindow);
    QoleResult (*GetWindow)(IOleInPlaceUIWindow* self, uint32_t* window);
    QoleResult (*ContextSensitiveHelp)(IOleInPlaceUIWindow* self, int32_t enter);
    QoleResult (*GetBorder)(IOleInPlaceUIWindow* self, QoleRect* border);
    QoleResult (*RequestBorderSpace)(IOleInPlaceUIWindow* self, const QoleRect* widths);
    QoleResult (*SetBorderSpace)(IOleInPlaceUIWindow* self, const QoleRect* widths);
    QoleResult (*SetActiveObject)(IOleInPlaceUIWindow* self, IOleInPlaceActiveObject* object, const char* name);
} IOleInPlaceUIWindowVtbl;
struct IOleInPlaceUIWindow {
    const IOleInPlaceUIWindowVtbl* vtbl;
};

/* The document that holds the objects; it parses no names and lists no objects. */
typedef struct IOleItemContainer IOleItemContainer;
typedef struct IOleItemContainerVtbl {
    QOLE_UNKNOWN_SLOTS(IOleItemContainer);
    QoleResult (*ParseDisplayName)(IOleItemContainer* self, void* bind_context, const char* name, uint32_t* eaten,
                                   IMoniker** out);
    QoleResult (*EnumObjects)(IOleItemContainer* self, uint32_t flags, IOleUnknown** out);
    QoleResult (*LockContainer)(IOleItemContainer* self, int32_t lock);
    QoleResult (*GetObject)(IOleItemContainer* self, const char* item, uint32_t speed, void* bind_context,
                            const QoleGuid* iid, void** out);
    QoleResult (*GetObjectStorage)(IOleItemContainer* self, const char* item, void* bind_context, const QoleGuid* iid,
                                   void** out);
    QoleResult (*IsRunning)(IOleItemContainer* self, const char* item);
} IOleItemContainerVtbl;
struct IOleItemContainer {
    const IOleItemContainerVtbl* vtbl;
};
/* The item container answers for IOleContainer too; its first six slots are the container's. */
struct IOleContainer {
    const IOleItemContainerVtbl* vtbl;
};

/* ---- The run time ---- */

/* The player's services, handed to IOleRunTime Initialize and valid until Uninitialize. */
typedef struct QoleHost {
    uint32_t size; /* sizeof(QoleHost) as the player was built; later players only add members */
    /* Fills a rectangle (logical coordinates) of a device context with a colour 0x00BBGGRR. */
    void (*fill_rect)(uint32_t dc, const QoleRect* rect, uint32_t color);
    /* A new, empty menu bar, for the menus an object shares with the player while it is active in place; 0 when
     * none could be made. The server destroys what it made. */
    uint32_t (*create_menu)(void);
    void (*destroy_menu)(uint32_t menu);
} QoleHost;

typedef struct IOleRunTime IOleRunTime;
typedef struct IOleRunTimeVtbl {
    QOLE_UNKNOWN_SLOTS(IOleRunTime);
    QoleResult (*Initialize)(IOleRunTime* self, const QoleHost* host);
    void (*Uninitialize)(IOleRunTime* self);
    QoleResult (*SetMessageQueue)(IOleRunTime* self, int32_t size);
    /* A storage over a copy of `size` bytes of a stored compound file. */
    QoleResult (*OpenStorageOnMemory)(IOleRunTime* self, const void* bytes, uint32_t size, uint32_t mode,
                                      IStorage** out);
    /* A new, empty storage in memory. */
    QoleResult (*CreateStorageOnMemory)(IOleRunTime* self, uint32_t mode, IStorage** out);
    /* The bytes of the compound file a storage in memory holds, valid until it changes or goes. */
    QoleResult (*GetStorageMemory)(IOleRunTime* self, IStorage* storage, const void** bytes, uint32_t* size);
    /* The object saved in a storage, asked for `iid`, with the site it reports to. */
    QoleResult (*Load)(IOleRunTime* self, IStorage* storage, const QoleGuid* iid, IOleClientSite* site, void** out);
    QoleResult (*Save)(IOleRunTime* self, IPersistStorage* object, IStorage* storage, int32_t same_as_load);
    QoleResult (*Draw)(IOleRunTime* self, IOleUnknown* object, uint32_t aspect, uint32_t dc, const QoleRect* bounds);
    QoleResult (*SetContainedObject)(IOleRunTime* self, IOleUnknown* object, int32_t contained);
    QoleResult (*SetMenuDescriptor)(IOleRunTime* self, uint32_t menu_descriptor, uint32_t frame_window,
                                    uint32_t object_window, IOleInPlaceFrame* frame, IOleInPlaceActiveObject* object);
    QoleResult (*CreateItemMoniker)(IOleRunTime* self, const char* delimiter, const char* item, IMoniker** out);
    QoleResult (*CreateGenericComposite)(IOleRunTime* self, IMoniker* first, IMoniker* rest, IMoniker** out);
} IOleRunTimeVtbl;
struct IOleRunTime {
    const IOleRunTimeVtbl* vtbl;
};

/* ---- The library's exports ---- */

/* Hundredths of a millimetre to pixels, at the resolution of the device context given. */
typedef QoleResult (*QoleXformSizeInHimetricToPixels)(uint32_t dc, const QoleSize* himetric, QoleSize* pixels);
/* A counted interface of the object, or null; a null object asked for IID_IOleRunTime gives the run time. */
typedef IOleUnknown* (*QoleOleStdQueryInterface)(IOleUnknown* object, const QoleGuid* iid);
/* A storage in memory (`memory` 0: a new one) in the mode given. */
typedef IStorage* (*QoleOleStdCreateStorageOnHGlobal)(uint32_t memory, int32_t delete_on_release, uint32_t mode);
/* Switches the object to `new_aspect` (QOLE_S_OK), telling `sink`; `*changed` says whether it looks different. */
typedef QoleResult (*QoleOleStdSwitchDisplayAspect)(IOleObject* object, uint32_t* aspect, uint32_t new_aspect,
                                                    uint32_t icon_picture, int32_t delete_old_cache,
                                                    int32_t set_up_view_advise, IAdviseSink* sink, int32_t* changed);
/* Frees a text the library gave out; `allocator` is null. */
typedef void (*QoleOleStdFreeString)(char* text, void* allocator);
/* Hatches `rect` of the device context: QOLE_SHADE_ flags. */
typedef int32_t (*QoleOleUIDrawShading)(const QoleRect* rect, uint32_t dc, uint32_t flags, uint32_t width);
#define QOLE_SHADE_FULL_RECT 1u
#define QOLE_SHADE_BORDER_IN 2u
#define QOLE_SHADE_BORDER_OUT 4u

/* The other fourteen are bound and never called: any signature will do. */

/* In the order the player binds them. */
#define QOLE_SUPPORT_EXPORTS                                                                                      \
    "XformRectInPixelsToHimetric", "XformSizeInPixelsToHimetric", "XformSizeInHimetricToPixels",                  \
        "OleStdQueryInterface", "OleStdCreateStorageOnHGlobal", "OleStdDoConvert", "OleStdDoTreatAsClass",        \
        "OleStdSwitchDisplayAspect", "OleStdSetIconInCache", "OleStdGetData", "OleStdGetPriorityClipboardFormat", \
        "OleStdIsDuplicateFormat", "OleStdGetLenFilePrefixOfMoniker", "OleStdFree", "OleStdFreeString",           \
        "OleStdCopyString", "OleStdGetUserTypeOfClass", "OleStdFillObjectDescriptorFromData",                     \
        "OleUIMetafilePictIconFree", "OleUIDrawShading"

#ifdef __cplusplus
}
#endif

#endif
