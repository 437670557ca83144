/*
 * Sonmere: turns any audio file FFmpeg can decode into a PCM WAV file on a
 * worker thread, and tells the length of such a file.
 *
 * Callers load the library by name (SONMERE_LIBRARY_NAME) and look up the six
 * functions by name; include this header for the types and constants only.
 *
 * Use: CreateConvertor, ConvertFile, then poll GetState (and GetProgress while
 * the state is SONMERE_STATE_CONVERTING) until it reads failed or finished,
 * and call CloseConvertor on every way out. Closing a convertor that is still
 * converting stops the conversion and deletes its unfinished output file.
 */
#ifndef SONMERE_H
#define SONMERE_H

#include <stdint.h>

#if defined(SONMERE_BUILDING)
#define SONMERE_API __attribute__((visibility("default")))
#else
#define SONMERE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define SONMERE_LIBRARY_NAME "libsonmere.so"

/* A convertor's state as GetState reports it. */
enum SonmereConvertorState {
    SONMERE_STATE_IDLE = 0,       /* created, nothing started */
    SONMERE_STATE_CONVERTING = 1,
    SONMERE_STATE_FAILED = 2,
    SONMERE_STATE_FINISHED = 3,   /* the WAV file is complete and closed */
    SONMERE_STATE_CLOSED = 4
};

/* Result codes. */
enum SonmereResult {
    SONMERE_OK = 0,
    SONMERE_NO_CONVERTOR = -1,        /* CreateConvertor: all slots in use, or no memory */
    SONMERE_BAD_HANDLE = -2,          /* handle outside 1..SONMERE_MAX_CONVERTORS, or its slot is empty */
    SONMERE_BAD_FORMAT_CODE = -3,     /* format code other than SONMERE_FORMAT_PCM_WAV */
    SONMERE_BAD_SAMPLE_RATE = -4,     /* not 22050, 44100 or 48000 */
    SONMERE_BAD_BITS = -5,            /* not 8 or 16 */
    SONMERE_BAD_CHANNELS = -6,        /* not 1 or 2 */
    SONMERE_OUTPUT_NOT_DELETED = -8,  /* a file exists at the output path and cannot be deleted, or is the input */
    /* ConvertFile called a second time on the same handle. */
    SONMERE_E_ALREADY_STARTED = (int32_t)0x8000000E,
    /* ConvertFile: the worker thread could not be started (state failed); any export: internal fault. */
    SONMERE_E_UNEXPECTED = (int32_t)0x8000FFFF,
    /* A null result pointer or path. */
    SONMERE_E_POINTER = (int32_t)0x80004003,
    /* GetProgress: the conversion is not running yet (or its setup failed); the percentage is untouched. */
    SONMERE_E_NO_CLOCK = (int32_t)0xC00D36D7
    /* GetAudioLength also returns FFmpeg's negative error codes (AVERROR) when it fails. */
};

#define SONMERE_MAX_CONVERTORS 100
#define SONMERE_FORMAT_PCM_WAV 0

/* Returns a new handle 1..SONMERE_MAX_CONVERTORS (the lowest free), or SONMERE_NO_CONVERTOR. */
SONMERE_API int32_t CreateConvertor(void);

/* Starts converting inputPath into a PCM WAV file at outputPath (both UTF-8 file
 * paths). Arguments are checked in this order: handle (-2), format code (-3),
 * sample rate (-4), bits per sample (-5), channels (-6), null path
 * (SONMERE_E_POINTER), a second call on the handle (SONMERE_E_ALREADY_STARTED);
 * then an existing output file is deleted (-8 when that fails or when it is
 * the input file itself). Returns 0 once
 * the worker runs, after waiting at most 750 ms for its setup; a setup that
 * failed shows as SONMERE_STATE_FAILED. */
SONMERE_API int32_t ConvertFile(int32_t handle, const char *inputPath, const char *outputPath,
                                int32_t formatCode, int32_t sampleRate, int32_t bitsPerSample,
                                int32_t channels);

/* Length of an audio file in seconds: 0 on success; SONMERE_E_POINTER for a null
 * argument; otherwise a negative FFmpeg error code, with *seconds set to 0. */
SONMERE_API int32_t GetAudioLength(const char *path, float *seconds);

/* Percentage converted, 0 to 100; 100 once the conversion has ended. */
SONMERE_API int32_t GetProgress(int32_t handle, double *percent);

/* The convertor's SonmereConvertorState. */
SONMERE_API int32_t GetState(int32_t handle, int32_t *state);

/* Stops a running conversion (deleting its unfinished output), waits for its
 * worker and frees the handle. */
SONMERE_API int32_t CloseConvertor(int32_t handle);

/* Signatures for binding by name (dlsym). */
typedef int32_t (*SonmereCreateConvertorFn)(void);
typedef int32_t (*SonmereConvertFileFn)(int32_t, const char *, const char *, int32_t, int32_t,
                                        int32_t, int32_t);
typedef int32_t (*SonmereGetAudioLengthFn)(const char *, float *);
typedef int32_t (*SonmereGetProgressFn)(int32_t, double *);
typedef int32_t (*SonmereGetStateFn)(int32_t, int32_t *);
typedef int32_t (*SonmereCloseConvertorFn)(int32_t);

#ifdef __cplusplus
}
#endif

#endif
