#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "domain/tariff.h"
#include "storage/tariff_file.h"

// The tariff file's content in and out of the tariff's tables.
namespace tarimetar {

// What the counter writes: the impulse price text, one block per type name
// with the entries of the two tables, and the association rows.
struct TariffTablesSource {
  std::string_view impulseCost;
  const std::vector<std::string>& typeNames;
  const TariffTable& lengths;
  const TariffTable& prices;
  const std::vector<TariffAssociation>& associations;
};

// One block per type name. A table entry missing for a named type becomes an
// empty text so that every block keeps its 50 lines.
std::vector<TariffFileType> TariffFileTypes(const std::vector<std::string>& typeNames,
                                            const TariffTable& lengths, const TariffTable& prices);

// NumCon is the number of entries in slot 0 of the lengths table.
std::string FormatTariffFile(const TariffTablesSource& source);
Status WriteTariffFile(const std::string& path, const TariffTablesSource& source);

// Replaces the names and the live tables with the types read (tables
// normalised to the local decimal separator) and clamps the current type to
// the number of types. Leaves the tariff alone when no NumCon line was read.
void ApplyTariffTypes(const TariffFileContent& content, Tariff& tariff);

}  // namespace tarimetar
