/*
 * Converts the tariff's type names and tables into tariff-file blocks for writing, and puts blocks
 * read from a file back into the tariff. Writing builds one TariffFileType per name from the table
 * cells, then pairs them with the impulse price text and the association rows in a
 * TariffFileSource for the storage layer's formatter or writer.
 */
#include "domain/tariff_file_tables.h"

namespace tarimetar {
namespace {

// A missing cell yields an empty text instead of failing, so a table shorter than the name list
// still produces complete blocks.
std::string CellText(const TariffTable& table, int slot, int typeIndex) {
  const TariffCell* cell = table.Cell(slot, typeIndex);
  return cell ? cell->text : std::string();
}

TariffFileSource FileSource(const TariffTablesSource& source, const std::vector<TariffFileType>& types) {
  return {source.impulseCost, static_cast<std::size_t>(source.lengths.Count(0)), types, source.associations};
}

}  // namespace

std::vector<TariffFileType> TariffFileTypes(const std::vector<std::string>& typeNames,
                                            const TariffTable& lengths, const TariffTable& prices) {
  std::vector<TariffFileType> types(typeNames.size());
  for (std::size_t i = 0; i < types.size(); ++i) {
    types[i].name = typeNames[i];
    for (int h = 0; h < kHourSlots; ++h) {
      types[i].lengths[static_cast<std::size_t>(h)] = CellText(lengths, h, static_cast<int>(i));
      types[i].prices[static_cast<std::size_t>(h)] = CellText(prices, h, static_cast<int>(i));
    }
  }
  return types;
}

std::string FormatTariffFile(const TariffTablesSource& source) {
  const auto types = TariffFileTypes(source.typeNames, source.lengths, source.prices);
  return FormatTariffFile(FileSource(source, types));
}

Status WriteTariffFile(const std::string& path, const TariffTablesSource& source) {
  const auto types = TariffFileTypes(source.typeNames, source.lengths, source.prices);
  return WriteTariffFile(path, FileSource(source, types));
}

void ApplyTariffTypes(const TariffFileContent& content, Tariff& tariff) {
  if (!content.hasConnections) return;
  tariff.ConnectionTypes.clear();
  tariff.ImpulseLengths.Clear();
  tariff.ImpulsePrices.Clear();
  // Appending each type's 24 values in file order keeps entry i of every slot on
  // ConnectionTypes[i]; the edit copies are not touched.
  for (const TariffFileType& type : content.types) {
    tariff.ConnectionTypes.push_back(type.name);
    for (int h = 0; h < kHourSlots; ++h) {
      tariff.ImpulseLengths.Append(h, type.lengths[static_cast<std::size_t>(h)]);
      tariff.ImpulsePrices.Append(h, type.prices[static_cast<std::size_t>(h)]);
    }
  }
  // Clamping example: with type 12 selected and 10 types read, the selection becomes 10; with no
  // types read it becomes 0, meaning none is selected.
  const int count = static_cast<int>(tariff.ConnectionTypes.size());
  if (tariff.CurrentType > count) tariff.CurrentType = count;
}

}  // namespace tarimetar
