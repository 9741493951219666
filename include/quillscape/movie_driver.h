/* Movie drivers: modules with the extension ".xmo" that play movies stored outside a piece. A driver serves one or
 * more movie formats, each known by a file extension, and exports one entry point:
 *
 *     int16_t xmo_entry(void* instance, int32_t message, uint64_t parameter);
 *
 * answering 0 for success. `instance` is the movie's 10 bytes of instance data, kept by the player and free for
 * the driver to use (null for messages 1 to 3). `parameter` is a number, the address of a block (cast to the
 * integer), or for XMO_SET_RATE the bits of a double. Blocks keep the field order and offsets below; addresses in
 * them are native pointers, and the player holds every block for the length of the call only.
 *
 * On this platform the device context of XMO_DRAW is a canvas of 32-bit pixels, and the "short path" of
 * XMO_OPEN_FILE is the host's own path of the file, since the host has no 8.3 names: a driver opens that one. A
 * driver opens local files only.
 *
 * A movie's sound goes to the player, which owns the wave device: a driver that plays sound also exports
 *
 *     void xmo_attach_audio(const XmoAudioOutput* output);
 *
 * which the player calls once each time it loads the driver, before any movie message. The table stays valid while
 * the driver is loaded; its functions are called from the thread that sends the messages, and only while one is
 * being answered. A driver without the export plays no sound. */
#ifndef QUILLSCAPE_MOVIE_DRIVER_H
#define QUILLSCAPE_MOVIE_DRIVER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define XMO_ENTRY_SYMBOL "xmo_entry"
#define XMO_DRIVER_VERSION 2
#define XMO_INSTANCE_SIZE 10

typedef int16_t (*XmoEntry)(void* instance, int32_t message, uint64_t parameter);

enum {
    XMO_DRIVER_INFO = 1,    /* XmoDriverInfo */
    XMO_FORMAT_NAME = 2,    /* XmoFormatName: formats are numbered from 1 to the count */
    XMO_FORMAT_DETAILS = 3, /* XmoFormatDetails of the format last named */
    XMO_CREATE = 4,         /* XmoCreate */
    XMO_CLOSE_FILE = 5,     /* 0 */
    XMO_DELETE = 6,         /* 0 */
    XMO_MOVIE_INFO = 7,     /* XmoMovieInfo, filled in */
    XMO_CONTROLLER = 8,     /* XmoController */
    XMO_OPTION = 9,         /* the icon's option value, 0 to 3 */
    XMO_OPEN_FILE = 10,     /* XmoOpenFile */
    XMO_QUERY = 11,         /* XmoQuery */
    XMO_SHOW = 12,          /* 0 hidden, 1 shown */
    XMO_SOUND = 13,         /* 0 off, 3 on */
    XMO_GET_FRAME = 14,     /* int32_t*: the current frame, from 0 */
    XMO_SET_RATE = 15,      /* the bits of a double: frames a second */
    XMO_PLAY_TO = 16,       /* XmoPlayTo */
    XMO_SEEK = 17,          /* the frame, from 0 */
    XMO_STOP = 19,          /* the player's paused flag */
    XMO_IS_STOPPED = 20,    /* non-zero while the movie does not play */
    XMO_PLACE = 22,         /* XmoPlace; all zero hides the movie */
    XMO_DRAW = 23,          /* XmoDraw */
    XMO_KEY_COLOR = 24,     /* XmoKeyColor */
    XMO_USE_PALETTE = 25,   /* 1 while the movie's palette is taken */
    XMO_GET_HANDLE = 26,    /* int32_t*: the driver's own handle of the movie */
    XMO_MOUSE_DOWN = 27,    /* 27 to 36: XmoPoint, for drivers that take the mouse */
    XMO_MOUSE_UP = 28,
    XMO_RIGHT_DOWN = 29,
    XMO_RIGHT_UP = 30,
    XMO_MIDDLE_DOWN = 31,
    XMO_MIDDLE_UP = 32,
    XMO_DOUBLE_CLICK = 33,
    XMO_RIGHT_DOUBLE = 34,
    XMO_MIDDLE_DOUBLE = 35,
    XMO_MOUSE_MOVE = 36,
    XMO_KEY_DOWN = 37, /* 37 to 40: the address of the player's key message, for drivers that take commands */
    XMO_FOCUS = 38,
    XMO_KEY_UP = 39,
    XMO_CHARACTER = 40,
    XMO_OPENED = 41, /* 0: sent after opening when the movie data asks for it */
    XMO_PAUSED = 42, /* the player's paused flag: the movie was paused or resumed */
};

#pragma pack(push, 1)

typedef struct XmoDriverInfo {
    uint16_t version; /* only version 2 drivers are used */
    uint16_t reserved;
    uint16_t format_count;
} XmoDriverInfo;

typedef struct XmoFormatName {
    uint16_t format;
    char name[22]; /* returned */
} XmoFormatName;

typedef struct XmoFormatDetails {
    char description[30]; /* for the open-file filter */
    char extension[4];    /* without the dot; need not end in a NUL when it fills the field */
} XmoFormatDetails;

/* The driver may call back (flag, value): with the low 16 bits of the flag 0 the player moves its keyboard
 * highlight to the display object `value`. The callback answers 0. */
typedef int32_t (*XmoCallback)(int32_t flag, int32_t value);

typedef struct XmoCreate {
    uint32_t program_instance;
    uint32_t main_window;
    int32_t icon;
    XmoCallback callback;
    int32_t one; /* 1 */
    int32_t zero;
} XmoCreate;

typedef struct XmoMovieInfo {
    uint8_t reserved0[16];
    int32_t frame_count;     /* 16 */
    double rate;             /* 20 */
    uint8_t flags;           /* 28: bit 0 */
    uint8_t reserved1[11];   /* 29 */
    int32_t key_color_wish;  /* 40 */
    uint8_t reserved2[8];    /* 44 */
    int32_t controller;      /* 52: a controller is available */
    uint8_t reserved3[4];    /* 56 */
    int32_t option_support;  /* 60 */
    int32_t mouse_support;   /* 64 */
    int32_t command_support; /* 68 */
    int32_t middle_plane;    /* 72: the movie is drawn in the player's middle plane */
} XmoMovieInfo;

typedef struct XmoController {
    int32_t wanted;
    int16_t height; /* returned */
} XmoController;

typedef struct XmoOpenFile {
    const char* full_path;  /* the Windows path, Windows-1252 */
    const char* short_path; /* the host's path, UTF-8 */
} XmoOpenFile;

typedef struct XmoQuery {
    uint8_t reserved[16];
    int32_t value; /* returned; kept by the player */
} XmoQuery;

typedef struct XmoPlayTo {
    int32_t target;
    int32_t forward;
} XmoPlayTo;

typedef struct XmoRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
} XmoRect;

typedef struct XmoPlace {
    XmoRect rect; /* client coordinates of the presentation window */
    uint32_t window;
} XmoPlace;

/* 32-bit pixels 0x00RRGGBB, rows from the top, `stride` bytes apart. */
typedef struct XmoCanvas {
    uint32_t* pixels;
    int32_t width;
    int32_t height;
    int32_t stride;
} XmoCanvas;

typedef struct XmoDraw {
    XmoCanvas* canvas; /* the device context */
    XmoRect rect;      /* the movie's rectangle on the canvas */
} XmoDraw;

typedef struct XmoKeyColor {
    int16_t index;  /* -1 */
    uint32_t color; /* 0x00BBGGRR */
} XmoKeyColor;

typedef struct XmoPoint {
    int32_t x;
    int32_t y;
} XmoPoint;

#pragma pack(pop)

#define XMO_ATTACH_AUDIO_SYMBOL "xmo_attach_audio"

/* Streams of signed 16-bit samples, interleaved, at any rate the driver names: the player resamples them to the
 * device's. A stream plays what was written, back to back, from the moment it is opened. */
typedef struct XmoAudioOutput {
    /* A stream of 1 or 2 channels; answers its number (above 0), or 0 when no sound can be played. */
    int32_t (*open)(int32_t channels, int32_t samples_per_second);
    /* Queues `frames` frames (channels samples each). */
    void (*write)(int32_t stream, const int16_t* samples, int32_t frames);
    /* The frames written and not yet heard. */
    int32_t (*queued)(int32_t stream);
    /* Stops at once: what was queued is dropped, and the stream closes. */
    void (*close)(int32_t stream);
} XmoAudioOutput;

typedef void (*XmoAttachAudio)(const XmoAudioOutput* output);

#ifdef __cplusplus
}
#endif

#endif
