/* What a library of user-code functions builds against. A piece declares each function with a signature of type
 * letters (the result's, then one per argument) and calls it from its calculations; the player loads the library
 * on first use, converts the arguments by their letters and calls the export as a plain C function.
 *
 *   letter  argument                         result
 *   B       uint8_t                          uint8_t
 *   C       int8_t                           int8_t
 *   D       double                           double
 *   F       float                            float
 *   I       int32_t                          int16_t
 *   W       int32_t                          uint16_t
 *   L P U   int32_t                          int32_t
 *   S       const char* (NUL-terminated)     QsBlock holding a NUL-terminated text, which the player takes over
 *   V       (as the only argument letter: none)   void
 *
 * Argument letters that begin with "A" give the function one more, first parameter, a const QsCallInfo*.
 *
 * Texts are Windows-1252 bytes. A text result is a block from QsHost.block_alloc; the player frees it. Blocks,
 * windows and the other handles the player gives out are 32-bit ids, never addresses.
 *
 * A library describes itself with resources of type "DLL_HEADER" (see module_resources.h): "#1" lists its
 * functions, one NUL-terminated entry each ("Name" or "Name=export_name"), ended by an empty entry; a resource
 * named after a function holds three NUL-terminated texts: the library that holds it ("" for this one), the result
 * letter and the argument letters. A piece may also name an export "@" and a number: QS_ORDINALS_SYMBOL lists the
 * numbered ones. */
#ifndef QUILLSCAPE_FUNCTION_LIBRARY_H
#define QUILLSCAPE_FUNCTION_LIBRARY_H

#include <stdint.h>

#include "quillscape/module_resources.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A movable block of the player's memory. 0 is no block. */
typedef uint32_t QsBlock;

/* Allocation flags of block_alloc. */
#define QS_BLOCK_MOVABLE 0x0002u
#define QS_BLOCK_ZERO_INIT 0x0040u
#define QS_BLOCK_DISCARDABLE 0x0100u

/* The hidden first argument of an "A" signature. */
typedef struct QsCallInfo {
    uint32_t size;   /* sizeof(QsCallInfo) */
    uint32_t window; /* the presentation window */
    uint32_t reserved[3];
} QsCallInfo;

/* What the player offers a library. A library that uses it defines a variable
 *     const QsHost* qs_host;
 * which the player sets when it loads the library, before any of its functions is called. */
typedef struct QsHost {
    uint32_t size; /* sizeof(QsHost) as the player was built; later players only add members */
    QsBlock (*block_alloc)(uint32_t flags, uint32_t size);
    /* The block's bytes, pinned until block_unlock; null for a block that is not valid. */
    void* (*block_lock)(QsBlock block);
    /* The lock count left. */
    uint32_t (*block_unlock)(QsBlock block);
    uint32_t (*block_size)(QsBlock block);
    void (*block_free)(QsBlock block);
    /* Sends one of the player's messages below to the presentation window (QsCallInfo.window) and answers its
     * result; any other message or window answers 0. Only modules the player loaded can send them. */
    intptr_t (*send_message)(uint32_t window, uint32_t message, uintptr_t wparam, intptr_t lparam);
} QsHost;

/* The player's messages. Records are the sender's, laid out as below with native pointers; results are the
 * language's error codes unless said otherwise. */
#define QS_MSG_CREATE_OBJECT 0x6000u   /* QsObjectCreation: the new object's id, or a QS_CREATE_ result (<= 0) */
#define QS_MSG_HIDE_OBJECT 0x6001u     /* lParam: an object's id; it leaves the stage; 0 */
#define QS_MSG_CALL_OBJECT 0x6002u     /* wParam: a callback code; QsObjectCall: the callback's result */
#define QS_MSG_UPDATE_OBJECT 0x6003u   /* QsObjectArea: the area is erased (QS_AREA_ERASE) or drawn again; 0 */
#define QS_MSG_CURRENT_PALETTE 0x6004u /* the current palette's id */
#define QS_MSG_SET_PALETTE 0x6005u     /* wParam: a palette id; lParam bit 1: give up the static colours, 2: as is */
#define QS_MSG_PIECE_PALETTE 0x6006u   /* the piece's own palette again; 0 */
#define QS_MSG_COMPILE 0x6007u         /* QsExpressionRecord: source in, compiled block and error span out */
#define QS_MSG_EVALUATE 0x6008u        /* QsExpressionRecord: compiled block and wanted type in, result out */
#define QS_MSG_EVALUATE_TEXT 0x6009u   /* both, the block freed after */
#define QS_MSG_MOVE_OBJECT 0x600Au     /* wParam: an object's id; lParam: an icon, whose shapes it joins; 0 or -1 */
#define QS_MSG_GET_VARIABLE 0x600Bu    /* QsVariableRecord: name (and "@" reference) and wanted type in, value out */
#define QS_MSG_SET_VARIABLE 0x600Cu    /* QsVariableRecord: name, type and value in */
#define QS_MSG_STOP_SOUND 0x600Du      /* the playing sound stops at once; 0 */

/* The types of results and values. */
#define QS_TYPE_STRING 0
#define QS_TYPE_INTEGER 1
#define QS_TYPE_REAL 2
#define QS_TYPE_ANY 3 /* wanted: the value's own type, which is written back */

typedef struct QsExpressionRecord {
    const char* source;
    QsBlock compiled;
    uint32_t compiled_size;
    int32_t error_position;
    int32_t error_length;
    int32_t type;
    union {
        QsBlock text; /* a new block the sender owns */
        int32_t integer;
        double real;
    } result;
} QsExpressionRecord;

/* QsVariableRecord.flags: an unknown name becomes a run-time variable (without an "@" reference). */
#define QS_VARIABLE_CREATE 1u

typedef struct QsVariableRecord {
    const char* name;
    const char* icon_title; /* for name@"title", or null */
    int32_t icon;           /* or an icon's id for the reference, or 0 */
    uint32_t flags;
    int32_t type;
    union {
        const char* text; /* in, for QS_MSG_SET_VARIABLE */
        QsBlock block;    /* out, for QS_MSG_GET_VARIABLE: a new block the sender owns */
        int32_t integer;
        double real;
    } value;
} QsVariableRecord;

/* ---- Objects on the stage that a library draws and answers for itself ----
 *
 * QS_MSG_CREATE_OBJECT makes one from the record below: the player loads the library and finds the callback, and
 * calls it with a QsObjectRecord and one of the codes that follow whenever something happens to the object. The
 * object belongs to the icon whose calculation runs, and goes when that icon's shapes are erased. */
typedef struct QsObjectCreation {
    uint32_t size;        /* sizeof(QsObjectCreation) */
    const char* library;  /* the library's path, as the piece names files */
    const char* callback; /* the callback's export name, or "@" and its ordinal; at most 64 characters */
    int32_t rect[4];      /* left, top, right, bottom on the stage */
    int32_t plane;        /* QS_PLANE_ */
    const void* data;     /* copied into the object */
    uint32_t data_length; /* at most QS_OBJECT_DATA_LIMIT */
    const char* name;     /* the window name that SetProperty, GetProperty and CloseWindow use; may be null */
} QsObjectCreation;

#define QS_PLANE_BACK 0
#define QS_PLANE_MIDDLE 1
#define QS_PLANE_FRONT 2
#define QS_OBJECT_DATA_LIMIT 1024u

/* The failures of QS_MSG_CREATE_OBJECT. */
#define QS_CREATE_NO_LIBRARY 0   /* no path, or the library cannot be loaded */
#define QS_CREATE_NO_CALLBACK -1 /* no export name, or the library has no such export */
#define QS_CREATE_NO_MEMORY -2   /* out of memory, or the path cannot be read */
#define QS_CREATE_DATA_TOO_LONG -3

/* What the callback is given. Points are packed as (y << 16) | (x & 0xFFFF), on the stage. */
typedef struct QsObjectRecord {
    uint32_t size;      /* sizeof(QsObjectRecord) */
    int32_t object;     /* the object's id */
    int32_t icon;       /* the number of the icon it belongs to */
    uint32_t window;    /* the presentation window */
    int32_t value;      /* by code */
    intptr_t parameter; /* by code */
    int32_t rect[4];
    const void* data; /* the object's copy of the creation data */
    uint32_t data_length;
    const char* name;
    uint32_t reserved;
} QsObjectRecord;

/* The callback: int32_t callback(const QsObjectRecord* record, int32_t code). */
typedef int32_t (*QsObjectCallback)(const QsObjectRecord* record, int32_t code);

/* A property asked for or set by name: the parameter of QS_OBJECT_SET_PROPERTY and QS_OBJECT_GET_PROPERTY. */
typedef struct QsPropertyRequest {
    const char* name;
    const char* value; /* empty for a question */
} QsPropertyRequest;

/* Callback codes; value, parameter, and what the result means. Any other code comes from QS_MSG_CALL_OBJECT. */
#define QS_OBJECT_CREATED 0       /* -, - */
#define QS_OBJECT_FREED 1         /* -, -; the library may be unloaded after */
#define QS_OBJECT_DRAW 2          /* a device context id, clipped to what must be drawn and valid for the call */
#define QS_OBJECT_SAVE 3          /* -, -; a block with the object's state (the player frees it), or 0 */
#define QS_OBJECT_RESTORE 4       /* the saved block, -; the player frees it after */
#define QS_OBJECT_MOUSE_DOWN 5    /* -, point; non-zero: the moves and the button up that follow come here */
#define QS_OBJECT_DOUBLE_CLICK 6  /* -, point; as QS_OBJECT_MOUSE_DOWN */
#define QS_OBJECT_MOUSE_UP 7      /* -, point */
#define QS_OBJECT_WINDOW_SHOWN 8  /* -, - */
#define QS_OBJECT_WINDOW_CLOSES 9 /* -, - */
#define QS_OBJECT_SET_PROPERTY 10 /* -, const QsPropertyRequest* */
#define QS_OBJECT_GET_PROPERTY 11 /* -, const QsPropertyRequest*; a block with the answer text, or 0 */
#define QS_OBJECT_CLOSE 12        /* -, -; 0 hides the object */
#define QS_OBJECT_MOUSE_MOVE 13   /* -, point */
#define QS_OBJECT_HIT_TEST 14     /* -, point inside the rectangle; 0: the point hits the object */

/* The request of QS_MSG_CALL_OBJECT: the value is passed on as its low 16 bits, sign-extended. */
typedef struct QsObjectCall {
    int32_t object;
    int32_t value;
    int32_t parameter;
} QsObjectCall;

/* The request of QS_MSG_UPDATE_OBJECT. */
#define QS_AREA_ERASE 2
typedef struct QsObjectArea {
    int32_t object;
    int32_t kind; /* QS_AREA_ERASE, or anything else to draw the area again */
    int32_t rect[4];
} QsObjectArea;

#define QS_HOST_SYMBOL "qs_host"

/* Exports by number: an array under this name, ended by an entry whose function is null. */
typedef struct QsOrdinal {
    uint32_t ordinal;
    void (*function)(void);
} QsOrdinal;

#define QS_ORDINALS_SYMBOL "qs_ordinals"

#ifdef __cplusplus
}
#endif

#endif
