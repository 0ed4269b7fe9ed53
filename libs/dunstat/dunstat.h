#pragma once

/* The C interface of the dial-up statistics library libdunstat.so.
 *
 * Seven entry points without parameters, called from one thread. Texts are
 * NUL-terminated, owned by the library and valid until the next call of the
 * same function; the caller copies them and frees nothing. No entry point
 * lets an exception escape: on a failure inside, DLL_GetDevice and DLL_GetIP
 * return "", the numbers are 0 and DLL_GetTransfer returns NULL.
 *
 * DLL_StartStatistics   starts a new measurement for the first connection.
 * DLL_GetDevice         the first connection's device name, "" without one.
 * DLL_GetIP             its IPv4 address, "0.0.0.0" without one.
 * DLL_GetSpeed          the best connect speed of the measurement, bit/s.
 * DLL_GetTotalReceived  bytes received since the measurement started.
 * DLL_GetTotalSent      bytes sent since the measurement started.
 * DLL_GetTransfer       the receive and send rates over the last 3 seconds,
 *                       bytes per second, as a pair of 32-bit values (receive
 *                       first); always the same address. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TM_DUNSTAT_EXPORT __attribute__((visibility("default")))

/* The file name the counter binds, in its own directory. */
#define TM_DUNSTAT_LIBRARY_FILE "libdunstat.so"

TM_DUNSTAT_EXPORT void DLL_StartStatistics(void);
TM_DUNSTAT_EXPORT const char* DLL_GetDevice(void);
TM_DUNSTAT_EXPORT const char* DLL_GetIP(void);
TM_DUNSTAT_EXPORT int32_t DLL_GetSpeed(void);
TM_DUNSTAT_EXPORT int32_t DLL_GetTotalReceived(void);
TM_DUNSTAT_EXPORT int32_t DLL_GetTotalSent(void);
TM_DUNSTAT_EXPORT uint32_t* DLL_GetTransfer(void);

#ifdef __cplusplus
}
#endif
