#pragma once

/* The C interface of the language library liblang.so.
 *
 * Two sets of entry points over one shared state:
 *
 * - the buffer set the counter binds: three functions hand out the library's
 *   buffers (each TM_LANG_BUFFER_SIZE bytes); every other DLL_Dlph... function
 *   takes the address of send buffer 1, which holds the zero-terminated
 *   request, and writes its zero-terminated answer into the receive buffer.
 *   DLL_DlphGetNumOfLanguages has the same signature and ignores its argument
 *   (it may be null). A null request reads send buffer 1 instead. Send
 *   buffer 2 is only cleared by the caller. Answers are cut at a UTF-8
 *   character boundary so that they fit the buffer with their terminator.
 *
 * - the plain set the statistics viewer binds: a returned text stays valid
 *   until the next call of the same function and is never null.
 *
 * Texts are UTF-8. Language indexes run from 0 to count - 1; an index out of
 * range answers the empty text and selects nothing. Before a language is
 * selected every lookup answers the empty text. No entry point lets an
 * exception escape. */

#ifdef __cplusplus
extern "C" {
#endif

#define TM_LANG_EXPORT __attribute__((visibility("default")))

enum { TM_LANG_BUFFER_SIZE = 4096 };

/* The file name the programs bind, in their own directory. */
#define TM_LANG_LIBRARY_FILE "liblang.so"

TM_LANG_EXPORT char* DLL_DlphGetSendBuffer1(void);
TM_LANG_EXPORT char* DLL_DlphGetSendBuffer2(void);
TM_LANG_EXPORT char* DLL_DlphGetReceiveBuffer(void);
TM_LANG_EXPORT void DLL_DlphSetDirectory(char* request);
TM_LANG_EXPORT void DLL_DlphSetLanguage(char* request);
TM_LANG_EXPORT void DLL_DlphGetLangString(char* request);
TM_LANG_EXPORT void DLL_DlphGetLanguageName(char* request);
TM_LANG_EXPORT void DLL_DlphGetNumOfLanguages(char* request);
TM_LANG_EXPORT void DLL_DlphGetLanguageAuthor(char* request);
TM_LANG_EXPORT void DLL_DlphGetLanguageFile(char* request);

TM_LANG_EXPORT void DLL_SetDirectory(const char* directory);
TM_LANG_EXPORT void DLL_SetLanguage(int index);
TM_LANG_EXPORT const char* DLL_GetLangString(const char* key);
TM_LANG_EXPORT int DLL_GetNumOfLanguages(void);
TM_LANG_EXPORT const char* DLL_GetLanguageName(int index);
TM_LANG_EXPORT const char* DLL_GetLanguageAuthor(int index);
TM_LANG_EXPORT const char* DLL_GetLanguageFile(int index);

#ifdef __cplusplus
}
#endif
