/* Plug-ins: modules with the extension ".x32" that the player finds in its plug-in folders, registers and asks
 * for instances of their classes. Every object is reached through a pointer to a table of functions whose first
 * three are QueryInterface, AddRef and Release; every operation answers a result code, 0 for success. Classes and
 * interfaces are named by 16-byte identifiers compared byte for byte.
 *
 * A module exports the five functions of PLG_EXPORT_*; its class list (DllGetClassInfo) tells the player which
 * classes it serves for which interfaces, and is kept in the player's cache so that the module is loaded only
 * when one of its classes is used or must register itself. Records handed to modules hold native pointers. */
#ifndef QUILLSCAPE_PLUGINS_H
#define QUILLSCAPE_PLUGINS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t BoaResult;

#define PLG_OK ((BoaResult)0)
#define PLG_E_INVALID_ARG ((BoaResult)0x80040001u)
#define PLG_E_OUT_OF_MEMORY ((BoaResult)0x80040002u)
#define PLG_E_CANNOT_UNLOAD ((BoaResult)0x80040003u)
#define PLG_E_NO_INTERFACE ((BoaResult)0x80040004u)
#define PLG_E_NO_CLASS ((BoaResult)0x80040005u)
#define PLG_E_NOT_FOUND ((BoaResult)0x80040006u)
#define PLG_E_NO_EXPORT ((BoaResult)0x80040008u)
#define PLG_E_LOAD_FAILED ((BoaResult)0x80040009u)
#define PLG_E_NOT_LOADED ((BoaResult)0x8004000Au)
#define PLG_E_HOST_CLASS ((BoaResult)0x80040012u)
#define PLG_E_BAD_SELECTOR ((BoaResult)0x80040013u)
#define PLG_E_BAD_STATE ((BoaResult)0x80040014u)
#define PLG_E_DUPLICATES ((BoaResult)0x80040016u)
#define PLG_E_RELEASED ((BoaResult)0x80040017u)
#define PLG_E_NO_KEY ((BoaResult)0x8004002Au)
#define PLG_E_WRONG_TYPE ((BoaResult)0x8004002Bu)
#define PLG_E_BAD_SIZE ((BoaResult)0x8004002Du)
#define PLG_E_NOT_OPEN ((BoaResult)0x80040050u)
#define PLG_E_ALREADY_OPEN ((BoaResult)0x80040051u)
#define PLG_E_BAD_PARAM ((BoaResult)0x80040052u)
#define PLG_E_IO ((BoaResult)0x80040053u)
#define PLG_E_END_OF_DATA ((BoaResult)0x80040054u)
#define PLG_E_ACCESS ((BoaResult)0x80040055u)
#define PLG_E_NOT_SEEKABLE ((BoaResult)0x80040056u)
#define PLG_E_FULL ((BoaResult)0x80040058u)
#define PLG_E_UNSUPPORTED ((BoaResult)0x800407D0u)
#define PLG_E_NOT_INTEGER ((BoaResult)0x800407D9u)
#define PLG_E_NOT_STRING ((BoaResult)0x800407DCu)

typedef struct BoaGuid {
    uint8_t bytes[16];
} BoaGuid;

/* The identifiers. Ours all share the last twelve bytes; the first four tell them apart. */
#define PLG_DEFINE_GUID(name, first)                                                                                   \
    __attribute__((unused)) static const BoaGuid name = {{(first)&0xFF, ((first) >> 8) & 0xFF, ((first) >> 16) & 0xFF, \
                                                          ((first) >> 24) & 0xFF, 0x51, 0x53, 0x70, 0x6C, 0x75, 0x67,  \
                                                          0x69, 0x6E, 0x2D, 0x71, 0x73, 0x00}}

/* Class-table entries under this class offer their interface to instances of every class; nothing is an
 * instance of it. */
PLG_DEFINE_GUID(PLG_ANY_CLASS, 0x00000000u);
PLG_DEFINE_GUID(IID_IBoaAllocator, 0x00000001u);
PLG_DEFINE_GUID(IID_IBoaDict, 0x00000002u);
PLG_DEFINE_GUID(IID_IBoaCache, 0x00000003u);
PLG_DEFINE_GUID(IID_IBoaCallback, 0x00000004u);
PLG_DEFINE_GUID(IID_IBoaRegister, 0x00000005u);
PLG_DEFINE_GUID(IID_IBoaLoadControl, 0x00000006u);
PLG_DEFINE_GUID(IID_IBoaInitFromDict, 0x00000007u);
PLG_DEFINE_GUID(IID_IBoaProgress, 0x00000008u);
PLG_DEFINE_GUID(IID_IBoaClassFactory, 0x00000009u);
PLG_DEFINE_GUID(IID_IBoaHandleMem, 0x0000000Au);

/* The two identifiers every object model of this kind shares, with their usual values. */
__attribute__((unused)) static const BoaGuid IID_IUnknown = {{0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
__attribute__((unused)) static const BoaGuid IID_IClassFactory = {
    {1, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

/* The head of every interface. */
typedef struct IBoaUnknown IBoaUnknown;
#define PLG_UNKNOWN_SLOTS(Self)                                               \
    BoaResult (*QueryInterface)(Self * self, const BoaGuid* iid, void** out); \
    uint32_t (*AddRef)(Self * self);                                          \
    uint32_t (*Release)(Self * self)

typedef struct IBoaUnknownVtbl {
    PLG_UNKNOWN_SLOTS(IBoaUnknown);
} IBoaUnknownVtbl;
struct IBoaUnknown {
    const IBoaUnknownVtbl* vtbl;
};

/* Memory that plug-ins hand to the player (a class list, say) comes from here; Alloc gives zero-filled memory. */
typedef struct IBoaAllocator IBoaAllocator;
typedef struct IBoaAllocatorVtbl {
    PLG_UNKNOWN_SLOTS(IBoaAllocator);
    void* (*Alloc)(IBoaAllocator* self, uint32_t size);
    void (*Free)(IBoaAllocator* self, void* memory);
} IBoaAllocatorVtbl;
struct IBoaAllocator {
    const IBoaAllocatorVtbl* vtbl;
};

/* One record of a module's class list; the list ends with a record whose class and interface are all zero. A record
 * for IID_IClassFactory makes the class creatable. Of two modules serving a class, the higher version wins; the
 * second number is compared after it. */
typedef struct BoaClassInfo {
    BoaGuid class_id;
    int32_t version;
    BoaGuid interface_id;
    int32_t second_number;
} BoaClassInfo;

/* The value types of a dictionary. */
enum {
    BOA_TYPE_DICT = 1,   /* a child dictionary */
    BOA_TYPE_OBJECT = 2, /* a live object; never kept between runs */
    BOA_TYPE_INT32 = 3,
    BOA_TYPE_UINT32 = 4,
    BOA_TYPE_UINT64 = 5, /* file times: low word, then high word */
    BOA_TYPE_BYTE = 6,
    BOA_TYPE_GUID = 7,
    BOA_TYPE_BLOB = 8,   /* any positive size */
    BOA_TYPE_STRING = 9, /* zero-terminated; the size counts the zero */
    BOA_TYPE_EIGHT_A = 10,
    BOA_TYPE_EIGHT_B = 11,
    BOA_TYPE_SIXTEEN = 12,
};

/* A dictionary of typed values under text keys, which the player keeps between runs (keys that begin with
 * "_rt_" and live objects excepted). A key argument is a name or a symbol Symbol gave. */
typedef struct IBoaDict IBoaDict;
typedef struct IBoaDictVtbl {
    PLG_UNKNOWN_SLOTS(IBoaDict);
    BoaResult (*Reserve)(IBoaDict* self, int32_t capacity);
    BoaResult (*AddChild)(IBoaDict* self, IBoaDict** out, const char* key);
    BoaResult (*Get)(IBoaDict* self, uint32_t type, void* buffer, uint32_t size, const char* key);
    BoaResult (*Put)(IBoaDict* self, uint32_t type, const void* data, uint32_t size, const char* key);
    BoaResult (*Remove)(IBoaDict* self, const char* key);
    BoaResult (*Count)(IBoaDict* self, int32_t* out);
    BoaResult (*GetEntry)(IBoaDict* self, int32_t index, uint32_t* type, uint32_t* size, const char** key);
    BoaResult (*GetInfo)(IBoaDict* self, uint32_t* type, uint32_t* size, const char* key);
    const char* (*Symbol)(IBoaDict* self, const char* name);
} IBoaDictVtbl;
struct IBoaDict {
    const IBoaDictVtbl* vtbl;
};

typedef BoaResult (*BoaFileCallback)(IBoaDict* file, const char* path, uint32_t time_low, uint32_t time_high,
                                     uint32_t os_type, void* user);
typedef BoaResult (*BoaAddonCallback)(IBoaDict* addon, void* user);
typedef BoaResult (*BoaRegistrationCallback)(IBoaDict* registration, const BoaGuid* class_id,
                                             const BoaGuid* interface_id, void* user);
typedef BoaResult (*BoaScanCallback)(IBoaDict* file, const char* path, uint32_t time_low, uint32_t time_high,
                                     uint32_t os_type, IBoaDict* addon, IBoaDict* registration, const BoaGuid* class_id,
                                     const BoaGuid* interface_id, void* user);

/* What the player knows of plug-in files, their Addons (modules) and the classes each registered. */
typedef struct IBoaCache IBoaCache;
typedef struct IBoaCacheVtbl {
    PLG_UNKNOWN_SLOTS(IBoaCache);
    BoaResult (*EnumFiles)(IBoaCache* self, BoaFileCallback callback, void* user);
    BoaResult (*EnumAddons)(IBoaCache* self, BoaAddonCallback callback, void* user);
    BoaResult (*EnumRegistrations)(IBoaCache* self, BoaRegistrationCallback callback, void* user);
    BoaResult (*SetAlwaysCallRegister)(IBoaCache* self, IBoaDict* addon);
    BoaResult (*AddRegistration)(IBoaCache* self, IBoaDict* addon, const BoaGuid* class_id, const BoaGuid* interface_id,
                                 IBoaDict** out);
    BoaResult (*GetInstance)(IBoaCache* self, IBoaDict* registration, const BoaGuid* iid, void** out);
    BoaResult (*CreateFromRegistration)(IBoaCache* self, IBoaDict* registration, const BoaGuid* iid, void** out);
    BoaResult (*ScanFolder)(IBoaCache* self, const char* folder, int32_t depth, BoaScanCallback callback, void* user);
    BoaResult (*GetFilePath)(IBoaCache* self, IBoaDict* file, char* buffer, uint32_t size);
    /* The player's own: reading and writing the cache file and keeping the tree during a registration pass. */
    BoaResult (*ReadFile)(IBoaCache* self, const char* path, void* symbols);
    BoaResult (*WriteFile)(IBoaCache* self, const char* path, void* symbols);
    BoaResult (*RebuildIndex)(IBoaCache* self);
    BoaResult (*AddOrUpdateFile)(IBoaCache* self, const char* path, uint32_t time_low, uint32_t time_high,
                                 uint32_t os_type, IBoaDict** out);
    BoaResult (*RemoveFile)(IBoaCache* self, const char* path);
    BoaResult (*AddAddon)(IBoaCache* self, IBoaDict* file, IBoaUnknown* module, IBoaDict** out);
    BoaResult (*RegisterNew)(IBoaCache* self, void* session);
    BoaResult (*CallRegister)(IBoaCache* self, IBoaDict* addon, const BoaGuid* class_id);
    BoaResult (*ApplyLoadOptions)(IBoaCache* self);
} IBoaCacheVtbl;
struct IBoaCache {
    const IBoaCacheVtbl* vtbl;
};

/* How plug-ins reach the player: other interfaces come from the player's host object. */
typedef struct IBoaCallback IBoaCallback;
typedef struct IBoaCallbackVtbl {
    PLG_UNKNOWN_SLOTS(IBoaCallback);
    BoaResult (*CreateInstance)(IBoaCallback* self, const BoaGuid* class_id, const BoaGuid* iid, void** out);
    IBoaCache* (*GetCache)(IBoaCallback* self); /* counted once more; release it */
    BoaResult (*CheckResult)(IBoaCallback* self, BoaResult code, void** out);
    BoaResult (*Reserved)(IBoaCallback* self, void* a, void* b);
} IBoaCallbackVtbl;
struct IBoaCallback {
    const IBoaCallbackVtbl* vtbl;
};

typedef struct IBoaClassFactory IBoaClassFactory;
typedef struct IBoaClassFactoryVtbl {
    PLG_UNKNOWN_SLOTS(IBoaClassFactory);
    BoaResult (*CreateInstance)(IBoaClassFactory* self, IBoaUnknown* outer, const BoaGuid* iid, void** out);
    BoaResult (*LockServer)(IBoaClassFactory* self, int32_t lock);
    /* IID_IBoaClassFactory only: the instance also learns the callback object. */
    BoaResult (*CreateWithCallback)(IBoaClassFactory* self, IBoaUnknown* outer, const BoaGuid* iid, void** out,
                                    IBoaCallback* callback);
} IBoaClassFactoryVtbl;
struct IBoaClassFactory {
    const IBoaClassFactoryVtbl* vtbl;
};

/* A class that registers itself: the player calls Register at the end of the registration pass in which its file
 * is new or changed (or in every run, after SetAlwaysCallRegister), and keeps what it adds to the cache. */
typedef struct IBoaRegister IBoaRegister;
typedef struct IBoaRegisterVtbl {
    PLG_UNKNOWN_SLOTS(IBoaRegister);
    BoaResult (*Register)(IBoaRegister* self, IBoaCache* cache, IBoaDict* addon);
} IBoaRegisterVtbl;
struct IBoaRegister {
    const IBoaRegisterVtbl* vtbl;
};

/* An instance made from a registration receives it. */
typedef struct IBoaInitFromDict IBoaInitFromDict;
typedef struct IBoaInitFromDictVtbl {
    PLG_UNKNOWN_SLOTS(IBoaInitFromDict);
    BoaResult (*InitFromDict)(IBoaInitFromDict* self, IBoaDict* registration);
} IBoaInitFromDictVtbl;
struct IBoaInitFromDict {
    const IBoaInitFromDictVtbl* vtbl;
};

/* Reports of a registration pass, when the host class offers them. */
typedef struct IBoaProgress IBoaProgress;
typedef struct IBoaProgressVtbl {
    PLG_UNKNOWN_SLOTS(IBoaProgress);
    BoaResult (*Start)(IBoaProgress* self, int32_t flags);
    BoaResult (*Reserved4)(IBoaProgress* self);
    BoaResult (*Reserved5)(IBoaProgress* self);
    BoaResult (*Step)(IBoaProgress* self, int32_t done, int32_t total);
    BoaResult (*Reserved7)(IBoaProgress* self);
    BoaResult (*End)(IBoaProgress* self);
} IBoaProgressVtbl;
struct IBoaProgress {
    const IBoaProgressVtbl* vtbl;
};

/* A registration for IID_IBoaLoadControl carries its module's load options under this key. */
#define BOA_KEY_LOAD_OPTIONS "AddonLoadControlOptions"
enum {
    BOA_LOAD_AT_REGISTRATION = 1, /* load the module when registration ends */
    BOA_NEVER_UNLOAD = 2,
};

/* A class in class form: the player allocates its instances, this header first and the class's data after it
 * (the size DllGetClassForm gives includes the header), and asks the module for each interface on them. */
typedef struct BoaPluginInstance {
    const IBoaUnknownVtbl* vtbl;
    IBoaUnknown* module;
    IBoaCallback* callback;
    IBoaAllocator* allocator;
    const BoaGuid* class_id;
    uint32_t references;
} BoaPluginInstance;

typedef BoaResult (*BoaInstanceFunction)(BoaPluginInstance* instance);

/* The five exports of a module, by these names. */
#define PLG_EXPORT_GET_CLASS_OBJECT "DllGetClassObject"
#define PLG_EXPORT_GET_INTERFACE "DllGetInterface"
#define PLG_EXPORT_GET_CLASS_FORM "DllGetClassForm"
#define PLG_EXPORT_CAN_UNLOAD_NOW "DllCanUnloadNow"
#define PLG_EXPORT_GET_CLASS_INFO "DllGetClassInfo"

typedef BoaResult (*BoaGetClassObject)(const BoaGuid* class_id, const BoaGuid* iid, void** out);
typedef BoaResult (*BoaGetInterface)(BoaPluginInstance* instance, const BoaGuid* class_id, const BoaGuid* iid,
                                     void** out);
/* 0 when the class is in class form. */
typedef BoaResult (*BoaGetClassForm)(const BoaGuid* class_id, uint32_t* instance_size, BoaInstanceFunction* init,
                                     BoaInstanceFunction* finalize);
typedef BoaResult (*BoaCanUnloadNow)(void);
/* The class list, allocated through the allocator given. */
typedef BoaResult (*BoaGetClassInfo)(IBoaAllocator* allocator, BoaClassInfo** out);

/* ---- What the player offers plug-ins ----
 *
 * The player's four classes. Interfaces of the player class come from QueryInterface on the callback object; the
 * other classes are made through the callback's CreateInstance. Handles, windows and device contexts are 32-bit
 * ids, as the player's other modules see them. */
PLG_DEFINE_GUID(CLSID_BoaPlayer, 0x00000100u);
PLG_DEFINE_GUID(CLSID_BoaGraphicsContext, 0x00000101u);
PLG_DEFINE_GUID(CLSID_BoaStream, 0x00000102u);
PLG_DEFINE_GUID(CLSID_BoaChangeNotice, 0x00000103u);

PLG_DEFINE_GUID(IID_IBoaUtils, 0x00000110u);
PLG_DEFINE_GUID(IID_IBoaPlayer, 0x00000111u);
PLG_DEFINE_GUID(IID_IBoaInfo, 0x00000112u);
PLG_DEFINE_GUID(IID_IBoaGraphicsContext, 0x00000113u);
PLG_DEFINE_GUID(IID_IBoaGraphicsContext2, 0x00000114u);
PLG_DEFINE_GUID(IID_IBoaStream, 0x00000115u);
PLG_DEFINE_GUID(IID_IBoaStreamBuffer, 0x00000116u);
PLG_DEFINE_GUID(IID_IBoaChangeNotice, 0x00000117u);
PLG_DEFINE_GUID(IID_IBoaOwner, 0x00000118u);
/* A class registered for one of these is made and its Notify called when the player starts (after the first
 * registration pass, or when a piece whose folder holds it opens) and when it stops (or the piece closes). */
PLG_DEFINE_GUID(IID_IBoaStartupNotify, 0x00000120u);
PLG_DEFINE_GUID(IID_IBoaShutdownNotify, 0x00000121u);

typedef uint32_t BoaHandle; /* 1-based; 0 is never a handle */

/* Movable memory blocks behind small handles; at most 8,160 at once. */
typedef struct IBoaHandleMem IBoaHandleMem;
typedef struct IBoaHandleMemVtbl {
    PLG_UNKNOWN_SLOTS(IBoaHandleMem);
    BoaHandle (*NewHandle)(IBoaHandleMem* self, uint32_t size);
    BoaHandle (*NewHandleClear)(IBoaHandleMem* self, uint32_t size);
    void (*DisposeHandle)(IBoaHandleMem* self, BoaHandle handle);
    uint32_t (*GetHandleSize)(IBoaHandleMem* self, BoaHandle handle);
    int32_t (*SetHandleSize)(IBoaHandleMem* self, BoaHandle handle, uint32_t size); /* 1 on success */
    void* (*LockHandle)(IBoaHandleMem* self, BoaHandle handle);
    void (*UnlockHandle)(IBoaHandleMem* self, BoaHandle handle);
    uint32_t (*AvailableMemory)(IBoaHandleMem* self);
} IBoaHandleMemVtbl;
struct IBoaHandleMem {
    const IBoaHandleMemVtbl* vtbl;
};

enum {
    BOA_INFO_PLAYER_KIND = 1,
    BOA_INFO_PROGRAM_PATH = 4,
    BOA_INFO_PRODUCT_NAME = 5,
    BOA_INFO_VERSION = 6,
};
typedef struct IBoaInfo IBoaInfo;
typedef struct IBoaInfoVtbl {
    PLG_UNKNOWN_SLOTS(IBoaInfo);
    /* The text, cut to the buffer; PLG_E_BAD_SELECTOR past 6, PLG_E_BAD_STATE for a text that is empty. */
    BoaResult (*GetInfo)(IBoaInfo* self, int32_t selector, char* buffer, int32_t size);
} IBoaInfoVtbl;
struct IBoaInfo {
    const IBoaInfoVtbl* vtbl;
};

/* A rectangle as plug-ins give them. */
typedef struct BoaRect {
    int32_t top, left, bottom, right;
} BoaRect;
typedef struct BoaPoint {
    int32_t x, y;
} BoaPoint;

/* What a graphics context draws into. Kind 1: a window's context (the player's presentation window, or the
 * target of a transition); kind 2: another context of the presentation window; kind 3: an off-screen drawing
 * (the source of a transition). */
enum { BOA_CONTEXT_WINDOW = 1, BOA_CONTEXT_OTHER = 2, BOA_CONTEXT_OFFSCREEN = 3 };
typedef struct BoaContextDescriptor {
    int32_t kind;
    uint32_t dc;
    uint32_t window;
    uint32_t reserved[2]; /* 0 when the player fills a descriptor */
} BoaContextDescriptor;

/* Blit modes and, for colours, what the first byte of each half means. */
enum { BOA_BLIT_COPY = 0, BOA_BLIT_ERASE = 2, BOA_BLIT_NOT_COPY = 4, BOA_BLIT_NOT_ERASE = 6 };
enum { BOA_COLOR_INDEX = 0, BOA_COLOR_RGB = 1 };
typedef struct BoaColor {
    uint8_t red, green, blue, kind; /* kind BOA_COLOR_INDEX: red is a palette index */
} BoaColor;
typedef struct BoaBlitColors {
    BoaColor foreground, background;
} BoaBlitColors;

typedef struct IBoaGraphicsContext IBoaGraphicsContext;
typedef struct IBoaGraphicsContextVtbl {
    PLG_UNKNOWN_SLOTS(IBoaGraphicsContext);
    BoaResult (*GetBounds)(IBoaGraphicsContext* self, int32_t* bounds); /* left, top, right, bottom */
    BoaResult (*GetDepth)(IBoaGraphicsContext* self, int32_t* depth);
    BoaResult (*GetContext)(IBoaGraphicsContext* self, BoaContextDescriptor* out);
    BoaResult (*SetContext)(IBoaGraphicsContext* self, const BoaContextDescriptor* descriptor); /* -1 when locked */
    /* colours and the clip rectangle (in the destination's device coordinates) may be null */
    BoaResult (*Blit)(IBoaGraphicsContext* self, const BoaRect* destination, IBoaGraphicsContext* source,
                      const BoaRect* source_rect, int32_t mode, const BoaBlitColors* colors, const BoaRect* clip);
} IBoaGraphicsContextVtbl;
struct IBoaGraphicsContext {
    const IBoaGraphicsContextVtbl* vtbl;
};

typedef struct IBoaGraphicsContext2 IBoaGraphicsContext2;
typedef struct IBoaGraphicsContext2Vtbl {
    PLG_UNKNOWN_SLOTS(IBoaGraphicsContext2);
    /* An owned context's DC is given back when it is replaced or the context goes; a locked one refuses SetContext. */
    BoaResult (*SetContextEx)(IBoaGraphicsContext2* self, const BoaContextDescriptor* descriptor, int32_t owned,
                              int32_t locked);
} IBoaGraphicsContext2Vtbl;
struct IBoaGraphicsContext2 {
    const IBoaGraphicsContext2Vtbl* vtbl;
};

typedef struct IBoaPlayer IBoaPlayer;
typedef struct IBoaPlayerVtbl {
    PLG_UNKNOWN_SLOTS(IBoaPlayer);
    /* The presentation window's context, owned and locked. */
    BoaResult (*GetGraphicsContext)(IBoaPlayer* self, IBoaGraphicsContext** out);
} IBoaPlayerVtbl;
struct IBoaPlayer {
    const IBoaPlayerVtbl* vtbl;
};

/* The values the utilities convert. Payloads of reals, points and rectangles are blocks the player allocates;
 * ValueRelease frees them. */
enum {
    BOA_VALUE_NONE = 0,
    BOA_VALUE_INTEGER = 1,
    BOA_VALUE_REAL = 2,   /* payload: double* */
    BOA_VALUE_STRING = 3, /* payload: the handle of a zero-terminated string */
    BOA_VALUE_SYMBOL = 4,
    BOA_VALUE_POINT = 5, /* payload: BoaPoint* */
    BOA_VALUE_RECT = 6,  /* payload: BoaRect* */
};
typedef struct BoaValue {
    uint32_t type;
    union {
        int32_t integer;
        uint32_t symbol;
        uint32_t string; /* a memory block's id */
        double* real;
        BoaPoint* point;
        BoaRect* rect;
    } payload;
} BoaValue;

/* A dialog procedure: non-zero when it dealt with the message. Window messages keep their usual numbers. */
typedef intptr_t (*BoaDialogProc)(uint32_t dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);

typedef uint32_t BoaSymbol; /* 1-based; names compare without regard to case, cut to 31 characters */

/* Slots that answer PLG_E_UNSUPPORTED keep their places; the number says how many arguments they take. */
typedef struct IBoaUtils IBoaUtils;
#define PLG_UNSUPPORTED_1(slot) BoaResult (*slot)(IBoaUtils * self, void* a)
#define PLG_UNSUPPORTED_2(slot) BoaResult (*slot)(IBoaUtils * self, void* a, void* b)
#define PLG_UNSUPPORTED_3(slot) BoaResult (*slot)(IBoaUtils * self, void* a, void* b, void* c)
#define PLG_UNSUPPORTED_4(slot) BoaResult (*slot)(IBoaUtils * self, void* a, void* b, void* c, void* d)
#define PLG_UNSUPPORTED_5(slot) BoaResult (*slot)(IBoaUtils * self, void* a, void* b, void* c, void* d, void* e)
typedef struct IBoaUtilsVtbl {
    PLG_UNKNOWN_SLOTS(IBoaUtils);
    PLG_UNSUPPORTED_1(Unsupported3);
    PLG_UNSUPPORTED_2(Unsupported4);
    PLG_UNSUPPORTED_3(Unsupported5);
    PLG_UNSUPPORTED_4(Unsupported6);
    PLG_UNSUPPORTED_5(Unsupported7);
    BoaResult (*StringToSymbol)(IBoaUtils* self, const char* name, BoaSymbol* out);
    BoaResult (*SymbolToString)(IBoaUtils* self, BoaSymbol symbol, char* buffer, int32_t size);
    BoaResult (*CopyWord)(IBoaUtils* self, const uint32_t* from, uint32_t* to);
    PLG_UNSUPPORTED_1(Unsupported11);
    BoaResult (*ValueRelease)(IBoaUtils* self, BoaValue* value);
    BoaResult (*ValueToInteger)(IBoaUtils* self, const BoaValue* value, int32_t* out);
    BoaResult (*ValueToSymbol)(IBoaUtils* self, const BoaValue* value, BoaSymbol* out);
    BoaResult (*ValueToFloat)(IBoaUtils* self, const BoaValue* value, double* out);
    BoaResult (*ValueStringLength)(IBoaUtils* self, const BoaValue* value, int32_t* out);
    BoaResult (*ValueToString)(IBoaUtils* self, const BoaValue* value, char* buffer, int32_t size);
    BoaResult (*ValueLockString)(IBoaUtils* self, const BoaValue* value, char** out);
    BoaResult (*ValueUnlockString)(IBoaUtils* self, const BoaValue* value);
    BoaResult (*ValueToPoint)(IBoaUtils* self, const BoaValue* value, BoaPoint* out);
    BoaResult (*ValueToRect)(IBoaUtils* self, const BoaValue* value, BoaRect* out);
    BoaResult (*IntegerToValue)(IBoaUtils* self, int32_t integer, BoaValue* out);
    BoaResult (*SymbolToValue)(IBoaUtils* self, BoaSymbol symbol, BoaValue* out);
    BoaResult (*FloatToValue)(IBoaUtils* self, double real, BoaValue* out);
    BoaResult (*StringToValue)(IBoaUtils* self, const char* text, BoaValue* out);
    BoaResult (*StringHandleToValue)(IBoaUtils* self, uint32_t block, BoaValue* out); /* the value takes the block */
    BoaResult (*PointToValue)(IBoaUtils* self, const BoaPoint* point, BoaValue* out);
    BoaResult (*RectToValue)(IBoaUtils* self, const BoaRect* rect, BoaValue* out);
    BoaResult (*NewGraphicsContext)(IBoaUtils* self, const BoaContextDescriptor* descriptor, IBoaGraphicsContext** out);
    PLG_UNSUPPORTED_1(Unsupported30);
    PLG_UNSUPPORTED_1(Unsupported31);
    PLG_UNSUPPORTED_3(Unsupported32);
    PLG_UNSUPPORTED_1(Unsupported33);
    BoaResult (*Reserved34)(IBoaUtils* self, void* a, void* b); /* answers 0 */
    PLG_UNSUPPORTED_4(Unsupported35);
    PLG_UNSUPPORTED_1(Unsupported36);
    PLG_UNSUPPORTED_3(Unsupported37);
    PLG_UNSUPPORTED_1(Unsupported38);
    PLG_UNSUPPORTED_1(Unsupported39);
    PLG_UNSUPPORTED_1(Unsupported40);
    /* A modal dialog owned by the player's main window: the template is the text of a dialog layout (docs/),
     * `instance` is not used. Answers what the dialog ended with, or -1 when it could not be made. */
    BoaResult (*DialogBox)(IBoaUtils* self, void* instance, const char* dialog_template, BoaDialogProc procedure);
    BoaResult (*GetMainWindow)(IBoaUtils* self, void* ignored, uint32_t* out);
    BoaResult (*NearestPaletteIndex)(IBoaUtils* self, const uint8_t* rgb, uint8_t* out);
    BoaResult (*PaletteColor)(IBoaUtils* self, int32_t index, uint8_t* rgb);
    BoaResult (*DialogBoxParam)(IBoaUtils* self, void* instance, const char* dialog_template, BoaDialogProc procedure,
                                intptr_t parameter);
    BoaResult (*Reserved46)(IBoaUtils* self, void* a); /* answers 0 */
    BoaResult (*Reserved47)(IBoaUtils* self, void* a); /* answers 0 */
} IBoaUtilsVtbl;
#undef PLG_UNSUPPORTED_1
#undef PLG_UNSUPPORTED_2
#undef PLG_UNSUPPORTED_3
#undef PLG_UNSUPPORTED_4
#undef PLG_UNSUPPORTED_5
struct IBoaUtils {
    const IBoaUtilsVtbl* vtbl;
};

/* A memory stream: a block of fixed capacity attached through IBoaStreamBuffer, read and written through
 * IBoaStream. It never grows: what does not fit is refused with PLG_E_FULL. */
enum { BOA_ACCESS_READ = 0, BOA_ACCESS_READ_WRITE = 1, BOA_ACCESS_WRITE = 2 };
enum { BOA_OPEN_READ = 0, BOA_OPEN_READ_WRITE = 1, BOA_OPEN_WRITE = 2 };
enum { BOA_SEEK_NONE = 0 };
typedef struct IBoaStreamBuffer IBoaStreamBuffer;
typedef struct IBoaStreamBufferVtbl {
    PLG_UNKNOWN_SLOTS(IBoaStreamBuffer);
    /* block: a memory block's id to take over (it is resized to the capacity), or 0 for a new one */
    BoaResult (*Attach)(IBoaStreamBuffer* self, int32_t capacity, int32_t access, uint32_t block, int32_t length);
    BoaResult (*Detach)(IBoaStreamBuffer* self, uint32_t* block, int32_t* length); /* the caller owns the block */
} IBoaStreamBufferVtbl;
struct IBoaStreamBuffer {
    const IBoaStreamBufferVtbl* vtbl;
};

typedef struct IBoaStream IBoaStream;
typedef struct IBoaStreamVtbl {
    PLG_UNKNOWN_SLOTS(IBoaStream);
    BoaResult (*Open)(IBoaStream* self, int32_t mode, int32_t seek_mode);
    BoaResult (*Close)(IBoaStream* self);
    BoaResult (*Read)(IBoaStream* self, void* buffer, int32_t count, int32_t* done);
    BoaResult (*ReadAhead)(IBoaStream* self, void* buffer, int32_t count, int32_t* done);
    BoaResult (*Write)(IBoaStream* self, const void* buffer, int32_t count, int32_t* done);
    BoaResult (*GetPosition)(IBoaStream* self, int32_t* out);
    BoaResult (*SetPosition)(IBoaStream* self, int32_t position);
    BoaResult (*GetLength)(IBoaStream* self, int32_t* out);
    BoaResult (*Flush)(IBoaStream* self);
    BoaResult (*GetModes)(IBoaStream* self, int32_t* mode, int32_t* seek_mode);
} IBoaStreamVtbl;
struct IBoaStream {
    const IBoaStreamVtbl* vtbl;
};

/* For a plug-in that draws on the stage: it names the display object it draws for, then the rectangles the
 * player must rebuild from below (erase) or draw again (redraw). */
typedef struct IBoaChangeNotice IBoaChangeNotice;
typedef struct IBoaChangeNoticeVtbl {
    PLG_UNKNOWN_SLOTS(IBoaChangeNotice);
    BoaResult (*AddEraseRect)(IBoaChangeNotice* self, const BoaRect* rect);
    BoaResult (*AddRedrawRect)(IBoaChangeNotice* self, const BoaRect* rect);
} IBoaChangeNoticeVtbl;
struct IBoaChangeNotice {
    const IBoaChangeNoticeVtbl* vtbl;
};
typedef struct IBoaOwner IBoaOwner;
typedef struct IBoaOwnerVtbl {
    PLG_UNKNOWN_SLOTS(IBoaOwner);
    BoaResult (*SetOwner)(IBoaOwner* self, void* display_object);
} IBoaOwnerVtbl;
struct IBoaOwner {
    const IBoaOwnerVtbl* vtbl;
};

/* IID_IBoaStartupNotify and IID_IBoaShutdownNotify. */
typedef struct IBoaNotify IBoaNotify;
typedef struct IBoaNotifyVtbl {
    PLG_UNKNOWN_SLOTS(IBoaNotify);
    BoaResult (*Notify)(IBoaNotify* self);
} IBoaNotifyVtbl;
struct IBoaNotify {
    const IBoaNotifyVtbl* vtbl;
};

/* ---- Transitions ----
 *
 * A transition brings the new image of the stage onto the window in an effect of its own. Register its class for
 * IID_IBoaTransition (AddRegistration in your Register) and give that registration an int32 BOA_ACTOR_TRANSITION
 * under BOA_KEY_ACTOR_TYPE and the name authors choose it by as a string under BOA_KEY_SYMBOL_STRING (at most 32
 * characters; names compare without regard to case, and of two equal names the first registered serves). */
PLG_DEFINE_GUID(IID_IBoaTransition, 0x00000130u);
#define BOA_KEY_ACTOR_TYPE "actorType"
#define BOA_KEY_SYMBOL_STRING "symbolString"
enum { BOA_ACTOR_TRANSITION = 2 };

/* What a transition is asked for: smoothness (1..128, cells, bands or steps as the effect reads it), duration in
 * milliseconds (0..30000), always 1, the milliseconds since Begin (set before each Step) and 0. */
typedef struct BoaTransitionParams {
    int32_t smoothness;
    int32_t duration_ms;
    int32_t one;
    int32_t elapsed_ms;
    int32_t reserved;
} BoaTransitionParams;

/* One run of a transition. The player makes an instance, hands it the settings the author stored with the icon
 * (a stream over a copy of them, at its start and possibly empty), then calls Begin once, Step until it sets
 * *done or the learner presses Escape, and End once; then it releases the instance. `target` is the window
 * (BOA_CONTEXT_WINDOW), `source` the new image (BOA_CONTEXT_OFFSCREEN); both cover the same stage coordinates and
 * `area` is the part of them that changes. Blit from source to target. Whatever of the area is not yet copied when
 * the run ends is copied by the player. A result other than PLG_OK from LoadSettings, Begin or Step ends the run. */
typedef struct IBoaTransition IBoaTransition;
typedef struct IBoaTransitionVtbl {
    PLG_UNKNOWN_SLOTS(IBoaTransition);
    BoaResult (*LoadSettings)(IBoaTransition* self, IBoaStream* settings);
    BoaResult (*Begin)(IBoaTransition* self, IBoaGraphicsContext* target, IBoaGraphicsContext* source,
                       const BoaRect* area, const BoaTransitionParams* params);
    BoaResult (*Step)(IBoaTransition* self, const BoaTransitionParams* params, int32_t* done);
    BoaResult (*End)(IBoaTransition* self);
} IBoaTransitionVtbl;
struct IBoaTransition {
    const IBoaTransitionVtbl* vtbl;
};

#undef PLG_UNKNOWN_SLOTS

#ifdef __cplusplus
}
#endif

#endif
