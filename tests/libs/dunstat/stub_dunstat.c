/* A test-only statistics library with fixed answers. Built twice: complete,
 * and without DLL_GetDevice (TM_STUB_WITHOUT_DEVICE) to stand for a library
 * that lacks an entry point. DLL_GetTransfer answers NULL until
 * DLL_StartStatistics was called. */
#include <stddef.h>
#include <stdint.h>

static int started = 0;
static uint32_t rates[2] = {1000, 200};

void DLL_StartStatistics(void) { started = 1; }

#ifndef TM_STUB_WITHOUT_DEVICE
const char* DLL_GetDevice(void) { return "Stub modem"; }
#endif

const char* DLL_GetIP(void) { return "192.0.2.7"; }
int32_t DLL_GetSpeed(void) { return 28800; }
int32_t DLL_GetTotalReceived(void) { return 123456; }
int32_t DLL_GetTotalSent(void) { return 654321; }
uint32_t* DLL_GetTransfer(void) { return started ? rates : NULL; }
