/*
 * Constant tables that pair language keys with built-in texts or with object names, so the window
 * can fill its combo boxes and relabel its menus and label in the current language. Being inline
 * constexpr arrays, each has a single definition shared by every file that includes this header.
 */
#pragma once

// The viewer window's language keys with their built-in texts.
namespace tarimetar {

// A combo entry: the language key to look up and the text used when the language has none.
struct ComboItem {
  const char* key;
  const char* builtin;
};

// Position matters: the window passes a row's index as the statistics kind, so entry 2 is the
// per-day chart, in the same order as the window's kind actions.
inline constexpr ComboItem kStatTypeItems[] = {
    {"IDS_STAT_CHART_TYPES", "Graf po vrstama veza"},
    {"IDS_STAT_CHART_DAYSOFWEEK", "Graf po danima tjedna"},
    {"IDS_STAT_CHART_DAYS", "Graf po danima"},
    {"IDS_STAT_CHART_HOURS", "Graf po satima"}};

// Position is the quantity index sent to the session, in the same order as the window's quantity
// actions, eight in all.
inline constexpr ComboItem kDataItems[] = {
    {"IDS_STAT_TYPE_TIME", "Vrijeme"},
    {"IDS_STAT_TYPE_COST", "Trošak"},
    {"IDS_STAT_TYPE_UNITS", "Impulsi"},
    {"IDS_STAT_TYPE_NUMCONN", "Broj veza"},
    {"IDS_STAT_TYPE_DOWNLOAD", "Download"},
    {"IDS_STAT_TYPE_UPLOAD", "Upload"},
    {"IDS_STAT_TYPE_DOWNLOADKBS", "Prosječni download KB/s"},
    {"IDS_STAT_TYPE_UPLOADKBS", "Prosječni upload KB/s"}};

// Captions translated by key: (key, object name). A key without text keeps
// the caption shown.
struct CaptionKey {
  const char* key;
  const char* control;
};

// A key may appear more than once, as the bar arrangements do for their menu and pop-up items, so
// that both controls get the same text.
inline constexpr CaptionKey kCaptionKeys[] = {
    {"IDS_STAT_MENU_FILE", "menFile"},
    {"IDS_STAT_MENU_OPEN", "menOpen"},
    {"IDS_STAT_MENU_EXIT", "menExit"},
    {"IDS_STAT_MENU_EDIT", "menEdit"},
    {"IDS_STAT_MENU_COPYEMF", "menCopyEMF"},
    {"IDS_STAT_MENU_COPYBMP", "menCopyBMP"},
    {"IDS_STAT_MENU_COPYDATA", "menCopyData"},
    {"IDS_STAT_MENU_OPTIONS", "menOptions"},
    {"IDS_STAT_MENU_STATISTICS", "menType"},
    {"IDS_STAT_MENU_BYCON", "menTotalByCon"},
    {"IDS_STAT_MENU_BYDAYSOFWEEK", "menTotalByDayOfWeek"},
    {"IDS_STAT_MENU_BYDAYS", "menTotalByDays"},
    {"IDS_STAT_MENU_BYHOURS", "menTotalByHour"},
    {"IDS_STAT_MENU_TIME", "menTime"},
    {"IDS_STAT_MENU_COST", "menCost"},
    {"IDS_STAT_MENU_UNITS", "menImpulse"},
    {"IDS_STAT_MENU_CONNUM", "menNumConn"},
    {"IDS_STAT_MENU_DOWNLOAD", "menDownload"},
    {"IDS_STAT_MENU_UPLOAD", "menUpload"},
    {"IDS_STAT_MENU_DOWNLOADKBS", "menDownloadKBs"},
    {"IDS_STAT_MENU_UPLOADKBS", "menUploadKBs"},
    {"IDS_PLANS_MENU", "menPlans"},
    {"IDS_STAT_MENU_CHARTS", "menChart"},
    {"IDS_STAT_MENU_BAR", "menBarChart"},
    {"IDS_STAT_MENU_BEHIND", "menBCBehind"},
    {"IDS_STAT_MENU_SIDE", "menBCSide"},
    {"IDS_STAT_MENU_STACKED", "menBCStacked"},
    {"IDS_STAT_MENU_STACKED100", "menBCStacked100"},
    {"IDS_STAT_MENU_PIE", "menPieChart"},
    {"IDS_STAT_MENU_AREA", "menAreaChart"},
    {"IDS_STAT_MENU_LINE", "menLineChart"},
    {"IDS_STAT_MENU_3D", "men3D"},
    {"IDS_STAT_MENU_LABELS", "menLabel"},
    {"IDS_STAT_MENU_BEHIND", "popBCBehind"},
    {"IDS_STAT_MENU_SIDE", "popBCSide"},
    {"IDS_STAT_MENU_STACKED", "popBCStacked"},
    {"IDS_STAT_MENU_STACKED100", "popBCStacked100"},
    {"IDS_STAT_MENU_HELP", "menHelp"},
    {"IDS_STAT_MENU_HELP_HELP", "menHelpIndex"},
    {"IDS_STAT_MENU_HELP_ABOUT", "menAbout"},
    {"IDS_STAT_CONN_TYPES", "lblTypes"}};

}  // namespace tarimetar
