// A program to be started by the tests: writes its working directory and
// its arguments, one a line, to the file named by TM_ARGV_OUT (through a
// temporary file, so a reader never sees half of it).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  const char* out = std::getenv("TM_ARGV_OUT");
  if (out == nullptr) return 2;
  char cwd[4096];
  if (::getcwd(cwd, sizeof cwd) == nullptr) return 3;
  std::string text = std::string(cwd) + "\n";
  for (int i = 1; i < argc; ++i) text += std::string(argv[i]) + "\n";
  const std::string temp = std::string(out) + ".part";
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) return 4;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  return std::rename(temp.c_str(), out) == 0 ? 0 : 5;
}
