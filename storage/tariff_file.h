#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "storage/atomic_file.h"
#include "storage/file_io.h"
#include "storage/tariff_defaults.h"

// The tariff file (.trf): the connection types with their 24 hourly impulse
// lengths and prices, and the associations of dial-up entries with types.
// Written in Windows-1250 with CR LF line ends; read from Windows-1250 or
// UTF-8, with CR LF or LF line ends.
namespace tarimetar {

inline constexpr std::string_view kDefaultTariffFileName = "default35.trf";

// One connection type as its block in the file holds it.
struct TariffFileType {
  std::string name;
  std::array<std::string, kHourSlots> lengths;
  std::array<std::string, kHourSlots> prices;
};

// One association row: the dial-up entry name and the 0-based workday and
// weekend type indexes, as decimal texts.
struct TariffAssociation {
  std::string entryName;
  std::string workdayIndex;
  std::string weekendIndex;
};

// Where reading stopped. Reading stops at the first failure and keeps what
// it read before it.
enum class TariffReadStop {
  None,                // read to the end
  BadNumCon,           // the NumCon value is not a whole number
  ShortBlock,          // a type's block ends before its 50 lines
  BadNumAssociations,  // the NumAssociations value is not a whole number
  ShortAssociations,   // the file ends inside the association rows
};

struct TariffFileContent {
  // The ImpulseCost line's value, or the default when missing or not a number.
  double impulseCost = kDefaultImpulseCost;
  // A NumCon line was found and its value read. Without it the types in
  // memory are to be left as they are.
  bool hasConnections = false;
  // The types whose blocks were found, in the order of their numbers. Only
  // whole blocks are kept.
  std::vector<TariffFileType> types;
  // A NumAssociations line was found and its value read.
  bool hasAssociations = false;
  std::vector<TariffAssociation> associations;
  TariffReadStop stop = TariffReadStop::None;
  int stopLine = 0;  // 1-based line that stopped reading, 0 when none did
};

// The file's bytes as UTF-8 lines.
std::vector<std::string> TariffFileLines(std::string_view bytes);
// Reads everything from the file's bytes: the price, the types and the
// associations. Work and memory are bounded by the size of the file, never by
// the counts written in it.
TariffFileContent ParseTariffFile(std::string_view bytes);

// What the writer writes: the single impulse price text, the NumCon value
// and one block per type, and the association rows.
struct TariffFileSource {
  std::string_view impulseCost;
  std::size_t connectionCount;
  const std::vector<TariffFileType>& types;
  const std::vector<TariffAssociation>& associations;
};

// The file's bytes: Windows-1250, CR LF.
std::string FormatTariffFile(const TariffFileSource& source);

// Writes the file atomically (see ReplaceFileAtomically). A read-only file
// is left untouched and reported as a failure.
Status WriteTariffFile(const std::string& path, const TariffFileSource& source);

// The single impulse price as the file and the options dialog show it: the
// shortest decimal that reads back as the same number, with the local
// separator ("0.2684").
std::string FormatImpulseCost(double value);

}  // namespace tarimetar
