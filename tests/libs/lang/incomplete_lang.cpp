// A language library without DLL_DlphGetLanguageFile and DLL_GetLanguageFile
// (built again with one of them, TM_LANG_WITH_BUFFER_FILE or
// TM_LANG_WITH_PLAIN_FILE): the programs must refuse it as a whole. Every other entry point answers
// "stub", so a binding that accepted it anyway would show.
#include <cstring>

#include "libs/lang/lang_api.h"

namespace {

char gBuffers[3][TM_LANG_BUFFER_SIZE];

void AnswerStub(char*) { std::strcpy(gBuffers[2], "stub"); }

}  // namespace

extern "C" {

char* DLL_DlphGetSendBuffer1(void) { return gBuffers[0]; }
char* DLL_DlphGetSendBuffer2(void) { return gBuffers[1]; }
char* DLL_DlphGetReceiveBuffer(void) { return gBuffers[2]; }
void DLL_DlphSetDirectory(char* request) { AnswerStub(request); }
void DLL_DlphSetLanguage(char* request) { AnswerStub(request); }
void DLL_DlphGetLangString(char* request) { AnswerStub(request); }
void DLL_DlphGetLanguageName(char* request) { AnswerStub(request); }
void DLL_DlphGetNumOfLanguages(char*) { std::strcpy(gBuffers[2], "1"); }
void DLL_DlphGetLanguageAuthor(char* request) { AnswerStub(request); }
#ifdef TM_LANG_WITH_BUFFER_FILE
void DLL_DlphGetLanguageFile(char* request) { AnswerStub(request); }
#endif

void DLL_SetDirectory(const char*) {}
void DLL_SetLanguage(int) {}
const char* DLL_GetLangString(const char*) { return "stub"; }
int DLL_GetNumOfLanguages(void) { return 1; }
const char* DLL_GetLanguageName(int) { return "stub"; }
const char* DLL_GetLanguageAuthor(int) { return "stub"; }
#ifdef TM_LANG_WITH_PLAIN_FILE
const char* DLL_GetLanguageFile(int) { return "stub"; }
#endif

}  // extern "C"
