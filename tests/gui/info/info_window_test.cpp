/*
 * Drives the consumption info dialog TfrmInfo over a generated three-year log with six connections
 * a month, read through a view model built on consumption fakes. The fixture writes the log, lets
 * confirmations default to yes and creates the window lazily, so a test can change settings,
 * texts, shell files or the printer chooser first. Tests check the month-by-month list and the
 * totals grid, and saving veze.txt in the Windows code page with CRLF. They also cover deleting
 * the log, including while a separate process keeps appending to it, printing to PDF compared word
 * by word with the report's printout lines, the statistics viewer or its fallback form, the
 * remembered size and translated captions.
 */
#include "gui/info/info_window.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <chrono>
#include <fcntl.h>
#include <regex>
#include <set>
#include <sstream>
#include <unistd.h>

#include "app/consumption/consumption_view_model.h"
#include "common/codepage.h"
#include "gui/info/statistics_form.h"
#include "platform/fakes/fakes.h"
#include "platform/fakes/process_fakes.h"
#include "tests/gui/support/qt_app.h"
#include "tests/storage/log_files.h"
#include "tests/support/consumption_fakes.h"
#include "tests/support/consumption_log.h"

namespace tarimetar {
namespace {

using testing::FileExists;
using testing::ReadBytes;

constexpr int kYears = 3;
constexpr int kPerMonth = 6;
// 3 years × 12 months × 6 = 216 connection records in the generated log.
constexpr std::size_t kRecords = kYears * 12 * kPerMonth;

// Splits at each occurrence of end; a trailing separator adds no empty last piece, so "a\r\nb\r\n"
// and "a\r\nb" both give a and b. An empty text gives no lines, and empty lines between two
// separators are kept.
std::vector<std::string> SplitLines(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(end, from)) != std::string::npos; from = at + end.size()) {
    lines.push_back(text.substr(from, at - from));
  }
  if (from < text.size()) lines.push_back(text.substr(from));
  return lines;
}

class InfoWindowTest : public ::testing::Test, protected testing::ConsumptionFakes {
 protected:
  // The fake clock's date, 1 June 2022, is the one the saved and printed headers show.
  InfoWindowTest() : ConsumptionFakes(EncodeDateTime(2022, 6, 1, 10, 0, 0, 0)) {
    testing::GuiApplication();
    testing::WriteLog(dir.Path(), testing::GenerateLog(2019, kYears, kPerMonth));
    // Confirmations answer yes unless a test queues another answer.
    messages.defaultAnswer = true;
  }

  TfrmInfo& Window() {
    // Built on first use, so a test can change settings, texts or shell files beforehand.
    if (!window) {
      window = std::make_unique<TfrmInfo>(InfoWindowServices{
          vm, texts, shell, "https://example.org/trstat", [this] { ++aboutShown; }});
    }
    return *window;
  }
  // Null when no button has that object name; Click asserts against that before clicking.
  QPushButton* Button(const char* name) {
    return Window().findChild<QPushButton*>(QString::fromLatin1(name));
  }
  QTableView* Grid(const char* name) { return Window().findChild<QTableView*>(QString::fromLatin1(name)); }
  QString Cell(const char* grid, int row, int column) {
    const auto* model = Grid(grid)->model();
    return model->data(model->index(row, column)).toString();
  }
  void Click(const char* name) {
    ASSERT_NE(Button(name), nullptr) << name;
    QTest::mouseClick(Button(name), Qt::LeftButton);
  }

  ConsumptionViewModel vm{Ports(), Paths()};
  std::unique_ptr<TfrmInfo> window;
  int aboutShown = 0;
};

TEST_F(InfoWindowTest, ListsTheLogMonthByMonthWithTotals) {
  Window().show();
  QTableView* list = Grid("StringGrid1");
  ASSERT_NE(list, nullptr);
  // Each month adds three rows beyond its connections: 216 + 36 × 3 = 324 rows.
  ASSERT_EQ(list->model()->rowCount(), static_cast<int>(kRecords + kYears * 12 * 3));
  EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Datum"));
  EXPECT_EQ(list->model()->headerData(9, Qt::Horizontal).toString(), QStringLiteral("Vrsta Veze"));
  // Each month closes after its own connections, in calendar order.
  std::vector<QString> months;
  for (int row = 0; row < list->model()->rowCount(); ++row) {
    // A month's summary row has ten equals signs in column 1 and a date indented by two spaces in
    // column 0.
    if (Cell("StringGrid1", row, 1) == QStringLiteral("==========") &&
        Cell("StringGrid1", row, 0).startsWith(QStringLiteral("  "))) {
      months.push_back(Cell("StringGrid1", row, 0));
      // With six connections a month, each month spans nine rows and its summary is the eighth,
      // index 7 within the block.
      EXPECT_EQ(row % (kPerMonth + 3), kPerMonth + 1) << row;
    }
  }
  ASSERT_EQ(months.size(), static_cast<std::size_t>(kYears * 12));
  EXPECT_EQ(months.front(), QStringLiteral("  1/2019"));
  // Index 13 is the fourteenth month: January 2019 plus thirteen months is February 2020.
  EXPECT_EQ(months[13], QStringLiteral("  2/2020"));
  EXPECT_EQ(months.back(), QStringLiteral("  12/2021"));
  // The last row is selected.
  EXPECT_EQ(list->currentIndex().row(), list->model()->rowCount() - 1);
  // The first totals row holds the connection count, 216.
  EXPECT_EQ(Cell("StringGrid2", 0, 1), QString::number(kRecords));
  const char* const labels[] = {"Broj Veza", "Utrošeno Impulsa", "Ukupna cijena",
                                "Provedeno na vezi", "Download (KB)", "Upload (KB)"};
  for (int row = 0; row < kTotalsRows; ++row) {
    EXPECT_EQ(Cell("StringGrid2", row, 0), QString::fromUtf8(labels[row])) << row;
    // Each totals value must equal the view model's own totals text for that row.
    EXPECT_EQ(Cell("StringGrid2", row, 1).toStdString(), vm.Totals()[static_cast<std::size_t>(row)].second);
  }
  for (const char* name : {"btnBrisiData", "btnSnimi", "btnPrint"}) EXPECT_TRUE(Button(name)->isEnabled());
  EXPECT_TRUE(messages.informations.empty());
}

TEST_F(InfoWindowTest, NumbersLineUpOnTheRight) {
  Window().show();
  const auto* model = Grid("StringGrid1")->model();
  for (int column : {3, 4, 5, 6, 7, 8}) {
    const auto alignment = model->data(model->index(0, column), Qt::TextAlignmentRole).value<Qt::Alignment>();
    EXPECT_TRUE(alignment & Qt::AlignRight) << column;
  }
  const auto dateAlignment = model->data(model->index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>();
  EXPECT_TRUE(dateAlignment & Qt::AlignLeft);
}

TEST_F(InfoWindowTest, WithoutALogTheFileButtonsAreOff) {
  ::unlink(LogFilePath(dir.Path()).c_str());
  Window().show();
  EXPECT_EQ(messages.informations.size(), 1U);
  EXPECT_EQ(Grid("StringGrid1")->model()->rowCount(), 1);
  EXPECT_EQ(Cell("StringGrid2", 0, 1), QString());
  for (const char* name : {"btnBrisiData", "btnSnimi", "btnPrint"}) EXPECT_FALSE(Button(name)->isEnabled());
  EXPECT_TRUE(Button("btnStats")->isEnabled());
}

TEST_F(InfoWindowTest, SavesVezeTxtInTheWindowsCodePageWithCrLf) {
  Window().show();
  Click("btnSnimi");
  const std::string bytes = ReadBytes(dir.File("veze.txt"));
  ASSERT_FALSE(bytes.empty());
  // Splitting at CRLF checks the line ends as well; a bare LF would stay inside a line and spoil
  // the counts below.
  const auto lines = SplitLines(bytes, "\r\n");
  // 6 header lines + 324 list rows + 2 + 4 closing lines = 336 lines.
  ASSERT_EQ(lines.size(), 6 + (kRecords + kYears * 12 * 3) + 2 + 4);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], " Tarimetar 3.0 - ostvarene veze      Na dan: 1.6.2022");
  EXPECT_EQ(lines[4], Utf8ToCp1250(" Datum      Početak   Kraj       Dužina    imp    Utrošak    Vrsta veze"));
  // Every list row, whether a connection or a month line, is padded to the same 89 bytes.
  for (std::size_t i = 6; i < 6 + kRecords + kYears * 36; ++i) EXPECT_EQ(lines[i].size(), 89U) << i;
  EXPECT_EQ(lines[6].substr(0, 2), "1/");
  EXPECT_EQ(lines[6 + kPerMonth + 1].substr(0, 8), "  1/2019");
  EXPECT_EQ(lines[lines.size() - 4], "Broj veza: " + std::to_string(kRecords));
  EXPECT_EQ(lines.back().rfind("Provedeno na vezi: ", 0), 0U);
  // The name with ć must appear in its code-page encoding, not as UTF-8 bytes.
  EXPECT_NE(bytes.find(Utf8ToCp1250("Iskon Noćna")), std::string::npos);
}

TEST_F(InfoWindowTest, SavingIsSkippedWhenTheUserSaysNo) {
  Window().show();
  messages.QueueAnswer(false);
  Click("btnSnimi");
  EXPECT_FALSE(FileExists(dir.File("veze.txt")));
}

TEST_F(InfoWindowTest, DeletesTheLogAndEmptiesTheWindow) {
  Window().show();
  Click("btnBrisiData");
  EXPECT_FALSE(FileExists(dir.File("veza.dat")));
  EXPECT_TRUE(FileExists(dir.File("veza.stt")));
  EXPECT_EQ(Grid("StringGrid1")->model()->rowCount(), 1);
  EXPECT_EQ(Cell("StringGrid1", 0, 0), QString());
  EXPECT_EQ(Cell("StringGrid2", 1, 1), QString());
  for (const char* name : {"btnBrisiData", "btnSnimi", "btnPrint"}) EXPECT_FALSE(Button(name)->isEnabled());
}

TEST_F(InfoWindowTest, AProtectedLogStaysListed) {
  // MakeReadOnly makes the deletion fail, so the window must keep its rows and delete button and
  // report one information starting "Ne mogu obrisati datoteku".
  testing::MakeReadOnly(dir.File("veza.dat"));
  Window().show();
  const int rows = Grid("StringGrid1")->model()->rowCount();
  Click("btnBrisiData");
  EXPECT_TRUE(FileExists(dir.File("veza.dat")));
  EXPECT_EQ(Grid("StringGrid1")->model()->rowCount(), rows);
  EXPECT_TRUE(Button("btnBrisiData")->isEnabled());
  ASSERT_EQ(messages.informations.size(), 1U);
  EXPECT_EQ(messages.informations[0].rfind("Ne mogu obrisati datoteku", 0), 0U);
}

// Reads what an open file holds now.
std::string ReadOpenFile(int fd) {
  // pread reads from an explicit offset, which leaves the descriptor's own offset alone and keeps
  // reading a file that has been unlinked, until it returns end or an error.
  std::string contents;
  char buffer[65536];
  for (off_t offset = 0;;) {
    const ssize_t got = ::pread(fd, buffer, sizeof buffer, offset);
    if (got <= 0) break;
    contents.append(buffer, static_cast<std::size_t>(got));
    offset += got;
  }
  return contents;
}

// The words of a line, one space apart; form feeds count as space.
std::string Words(const std::string& line) {
  // Stream extraction splits on any whitespace, so runs of spaces and form feeds collapse to
  // single spaces and a line of only whitespace becomes empty.
  std::istringstream in(line);
  std::string words;
  for (std::string word; in >> word;) words += (words.empty() ? "" : " ") + word;
  return words;
}

void CollectImpulses(const std::string& contents, std::multiset<int>& into) {
  for (const LogRecord& record : DecodeLogRecords(contents)) into.insert(record.impulses);
}

// A connection appended while the user deletes the log lands either in the
// deleted log (before the deletion) or in the new one, never in a file that
// is already gone.
TEST_F(InfoWindowTest, DeletingWhileTheCounterAppendsLosesNothing) {
  ::unlink(LogFilePath(dir.Path()).c_str());
  // An appender process adds kAppends records to the log path while the loop below keeps deleting
  // the log.
  constexpr int kAppends = 800;
  QProcess appender;
  appender.start(QString::fromLatin1(TM_LOG_APPENDER),
                 {QString::fromStdString(LogFilePath(dir.Path())), QString::number(kAppends)});
  ASSERT_TRUE(appender.waitForStarted());
  // One deleted log: a descriptor opened before the deletion, and the bytes it held right after
  // it.
  struct Deleted {
    int fd;
    std::string atDeletion;
  };
  std::vector<Deleted> deleted;
  while (appender.state() != QProcess::NotRunning) {
    Window().hide();
    Window().show();  // reloads, enabling the buttons when there is a log
    // Opened before the click, so the descriptor still holds the file the click removes.
    const int fd = ::open(LogFilePath(dir.Path()).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && Button("btnBrisiData")->isEnabled()) {
      Click("btnBrisiData");
      // A deletion counts when the file is gone or the button went off; otherwise nothing was
      // deleted and the descriptor is closed.
      if (!FileExists(dir.File("veza.dat")) || !Button("btnBrisiData")->isEnabled()) {
        deleted.push_back({fd, ReadOpenFile(fd)});
      } else {
        ::close(fd);
      }
    } else if (fd >= 0) {
      ::close(fd);
    }
    // The short wait lets the appender run and ends the loop once it has exited.
    appender.waitForFinished(5);
  }
  std::printf("%zu deletions; the appender said: %s\n", deleted.size(),
              appender.readAllStandardError().constData());
  ASSERT_EQ(appender.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(appender.exitCode(), 0);
  EXPECT_GE(deleted.size(), 3U) << "the deletions should overlap the appends";
  std::multiset<int> seen;
  for (const Deleted& file : deleted) {
    // The same size now as right after the deletion means no record was appended to a file that
    // was already gone.
    EXPECT_EQ(ReadOpenFile(file.fd).size(), file.atDeletion.size()) << "written after deletion";
    CollectImpulses(file.atDeletion, seen);
    ::close(file.fd);
  }
  CollectImpulses(ReadBytes(dir.File("veza.dat")), seen);
  // The deleted logs and the current one together must hold kAppends records; the ordered multiset
  // must then read 1, 2, … kAppends, so none was lost or written twice.
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(kAppends));
  int expected = 1;
  for (const int impulses : seen) EXPECT_EQ(impulses, expected++);
}

TEST_F(InfoWindowTest, PrintsTheReportLinesToThePrinter) {
  const std::string pdf = dir.File("printout.pdf");
  // The chooser replaces the print dialog: it sets PDF output to a file and returns true to go on.
  Window().SetPrinterChooser([&pdf](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    return true;
  });
  Window().show();
  Click("btnPrint");
  EXPECT_EQ(messages.questions.back(), "Otisnuti podatke o vezama?");
  ASSERT_TRUE(FileExists(pdf));
  QProcess pdftotext;
  // pdftotext -layout writes the PDF's text to standard output, named by the "-" argument.
  pdftotext.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
  ASSERT_TRUE(pdftotext.waitForFinished(30000));
  const std::string text = pdftotext.readAllStandardOutput().toStdString();
  // The PDF's text keeps the words of each line but not the exact spacing.
  std::vector<std::string> printed;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Lines are compared as word sequences, and blank lines are dropped on both sides.
    if (!Words(line).empty()) printed.push_back(Words(line));
  }
  std::vector<std::string> expected;
  for (const std::string& line : vm.Report().ExportLines(ExportTarget::Printout, clock.Now())) {
    if (!Words(line).empty()) expected.push_back(Words(line));
  }
  EXPECT_EQ(printed, expected);
  ASSERT_GT(printed.size(), 3U);
  EXPECT_EQ(printed[0], "Tarimetar 3.0 - ostvarene veze Na dan: 1.6.2022");
  // The printed header writes Pocetak and Utrosak without č and š, while Dužina keeps its ž.
  EXPECT_EQ(printed[1], "Datum Pocetak Kraj Dužina imp Utrosak Vrsta veze");
  // Every connection and every month block is on the printout, in order.
  std::size_t connections = 0;
  std::vector<std::string> months;
  // A connection line starts with a day/month/year date, and a month line with month/year followed
  // by the equals signs.
  const std::regex connection(R"(^\d{1,2}/\d{1,2}/\d{4} )");
  const std::regex month(R"(^(\d{1,2}/\d{4}) ==========)");
  for (const std::string& line : printed) {
    std::smatch match;
    if (std::regex_search(line, connection)) ++connections;
    if (std::regex_search(line, match, month)) months.push_back(match[1]);
  }
  EXPECT_EQ(connections, kRecords);
  ASSERT_EQ(months.size(), static_cast<std::size_t>(kYears * 12));
  EXPECT_EQ(months.front(), "1/2019");
  EXPECT_EQ(months.back(), "12/2021");
  const auto totals = vm.Totals();
  EXPECT_EQ(printed[printed.size() - 4], "Broj veza: " + std::to_string(kRecords));
  // Counted from the end: the connection count is fourth from last, the price second from last,
  // and the time on line is the last line.
  EXPECT_EQ(printed[printed.size() - 2], "Ukupna cijena: " + totals[2].second);
  EXPECT_EQ(printed.back(), "Provedeno na vezi: " + totals[3].second);
  // A form feed in the extracted text marks a page break.
  EXPECT_NE(text.find('\f'), std::string::npos) << "a log this long takes several pages";
}

TEST_F(InfoWindowTest, ThePrintoutIsNotMadeWhenTheUserSaysNo) {
  bool asked = false;
  // The assignment returns true, so the chooser would let the print go on; asked staying false
  // shows that the No stopped it before the chooser ran.
  Window().SetPrinterChooser([&asked](QPrinter&) { return asked = true; });
  Window().show();
  messages.QueueAnswer(false);
  Click("btnPrint");
  EXPECT_FALSE(asked);
}

TEST_F(InfoWindowTest, WithoutTheViewerTheStatisticsFormSaysWhereToGetIt) {
  Window().show();
  Click("btnStats");
  auto* form = Window().findChild<TfrmStatistika*>();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Statistika"));
  EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblWeb"))->text(),
            QStringLiteral("https://example.org/trstat"));
  QTest::mouseClick(form->findChild<QLabel*>(QStringLiteral("lblWeb")), Qt::LeftButton);
  ASSERT_EQ(shell.launched.size(), 1U);
  EXPECT_EQ(shell.launched[0].file, "https://example.org/trstat");
  // QPointer turns null when the form is destroyed, and sending the deferred deletes carries out a
  // pending deleteLater.
  QPointer<TfrmStatistika> guard(form);
  QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull()) << "the form frees itself on close";
}

TEST_F(InfoWindowTest, StartsTheInstalledViewerWithTheLog) {
  // With the viewer present at that path, the button launches it with the log path as its only
  // argument and opens no form.
  shell.existingFiles.insert("/opt/tarimetar/trstat");
  Window().show();
  Click("btnStats");
  ASSERT_EQ(launcher.launched.size(), 1U);
  EXPECT_EQ(launcher.launched[0].arguments, std::vector<std::string>{dir.File("veza.dat")});
  EXPECT_EQ(Window().findChild<TfrmStatistika*>(), nullptr);
}

TEST_F(InfoWindowTest, KeepsItsSizeBetweenShowingsAndNeverShrinksBelowTheMinimum) {
  settings.Write("InfoWidth", StoredValue::Dword(400));
  settings.Write("InfoHeight", StoredValue::Dword(700));
  Window().show();
  // The stored width of 400 is raised to the minimum of 626, while the stored height of 700 is
  // kept.
  EXPECT_EQ(Window().width(), 626);
  EXPECT_EQ(Window().height(), 700);
  Window().resize(900, 640);
  Click("btnInfoOK");
  EXPECT_EQ(Window().result(), QDialog::Accepted);
  // Closing with OK stores the size the window has then.
  EXPECT_EQ(settings.Read("InfoWidth")->dword, 900U);
  EXPECT_EQ(settings.Read("InfoHeight")->dword, 640U);
}

TEST_F(InfoWindowTest, EscapeClosesWithOk) {
  Window().show();
  QTest::keyClick(&Window(), Qt::Key_Escape);
  EXPECT_FALSE(Window().isVisible());
  EXPECT_EQ(Window().result(), QDialog::Accepted);
}

TEST_F(InfoWindowTest, TheListColumnsShareTheListWidthButCutNoText) {
  Window().show();
  QTableView* list = Grid("StringGrid1");
  const auto fits = [list](int column) {
    for (int row = 0; row < list->model()->rowCount(); ++row) {
      // On month rows the last column is skipped, since its text there need not fit.
      if (column == kListColumns - 1 && list->model()->index(row, 1).data().toString().startsWith('=')) continue;
      const QString text = list->model()->index(row, column).data().toString();
      if (list->fontMetrics().horizontalAdvance(text) > list->columnWidth(column)) return false;
    }
    return true;
  };
  for (const int width : {626, 1800}) {
    Window().resize(width, 600);
    // The viewport is divided into eleven equal shares, and each of the first nine columns gets at
    // least one.
    const int share = list->viewport()->width() / 11;
    for (int column = 0; column < kListColumns; ++column) {
      EXPECT_TRUE(fits(column)) << width << " column " << column;
      if (column < 9) {
        EXPECT_GE(list->columnWidth(column), share) << width << " column " << column;
      }
    }
  }
  // On a wide window nothing needs widening: the list's own shares.
  const int share = list->viewport()->width() / 11;
  EXPECT_EQ(list->columnWidth(0), share);
  // On the wide window the first column is exactly one share, and the last column takes what
  // remains after nine shares, less 10.
  EXPECT_EQ(list->columnWidth(9), list->viewport()->width() - 9 * share - 10);
}

TEST_F(InfoWindowTest, CaptionsFollowTheLanguage) {
  texts.Set("IDS_INFO_CAPTION", "Consumption info");
  texts.Set("IDS_INFO_PRINT", "Print connection log");
  texts.Set("IDS_INFO_DATE", "Date");
  Window().show();
  EXPECT_EQ(Window().windowTitle(), QStringLiteral("Consumption info"));
  EXPECT_EQ(Button("btnPrint")->text(), QStringLiteral("Print connection log"));
  EXPECT_EQ(Grid("StringGrid1")->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Date"));
  Click("btnInfo");
  EXPECT_EQ(aboutShown, 1);
}

TEST_F(InfoWindowTest, AHundredThousandConnectionsOpenQuickly) {
  // 10 years × 12 months × 834 connections = 100080 records.
  testing::WriteLog(dir.Path(), testing::GenerateLog(2000, 10, 834));
  const auto begin = std::chrono::steady_clock::now();
  Window().show();
  // Processing events lets the shown window finish its pending work inside the timed span.
  QApplication::processEvents();
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - begin);
  // RecordProperty puts the time into the test's XML output as open_ms.
  RecordProperty("open_ms", static_cast<int>(elapsed.count()));
  std::printf("100080 connections opened in %lld ms\n", static_cast<long long>(elapsed.count()));
  EXPECT_EQ(Cell("StringGrid2", 0, 1), QStringLiteral("100080"));
  EXPECT_LT(elapsed.count(), 2000) << "the debug build's limit; a release build takes far less";
}

}  // namespace
}  // namespace tarimetar
