/*
 * Opens a definition database, checks that it fits this program and answers queries on it. Open
 * connects, then IsCompatible and OnDatabaseOpened query the new connection. Later calls build SQL
 * text with QuoteSqlText, run it through ExecuteQuery and read the rows by column. Exceptions of
 * the SQL wrapper become false, an empty value or a result code, except in GetColumnList, which
 * passes them on. Translated columns depend on GetAskedLanguage, which a derived class overrides
 * to supply the user's language.
 */
#include "storage/obdii_database_reader.h"

#include <utility>

#include "base/text_conversion.h"
#include "engine/core/obdii_log.h"
#include "storage/obdii_database_rows.h"

namespace {

// SQLite's read-only open flag.
constexpr int kOpenReadOnly = 0x01;

// The languages the program ships catalogs for; only these may name a column.
const char* const kKnownLanguages[] = {"EN", "DE", "RU", "PT", "NL", "PL", "IT", "ES", "EL", "SV"};

}  // namespace

// The header only declares this pointer; a static member that is not constexpr needs this one
// definition outside the class.
const char* const ObdiiDatabaseReader::kGenericObdiiKey = "OBDII_GENERIC";

// Turns an exception while stepping into the end of the rows, so callers can loop without a
// handler. They cannot tell a failed read from a finished one; code that must log the difference
// calls NextRow itself.
bool ObdiiNextRow(PSqlResultSet& rows) {
    try {
        return rows.NextRow();
    } catch (const PSqlException&) {
        return false;
    }
}

ObdiiDatabaseReader::ObdiiDatabaseReader() = default;

ObdiiDatabaseReader::~ObdiiDatabaseReader() { db_.Close(); }

// Without an override no language is asked for, so GetColumnLanguage gives "EN" and the plain
// columns are read.
bool ObdiiDatabaseReader::GetAskedLanguage(BaseString*) const { return false; }

bool ObdiiDatabaseReader::Open(const char* path, const char* passPhrase) {
    ObdiiLog(3, "Opening database file: %s\n", path ? path : "");
    try {
        db_.Open(BaseString(path ? path : ""), kOpenReadOnly, PSqlDatabase::kEncryptionAny,
                 BaseString(passPhrase ? passPhrase : ""));
    } catch (const PSqlException& e) {
        ObdiiLog(3, "Failed to open database file! %s\n", e.GetText().c_str());
        return false;
    }
    // This check comes before the trouble-code list is read, so a file of another level is refused
    // before its other tables are used.
    if (!IsCompatible()) {
        ObdiiLog(3, "This is an invalid or incompatible OBD-II database!\n");
        return false;
    }
    if (!OnDatabaseOpened()) {
        ObdiiLog(3, "Failed to initialize trouble code info!\n");
        return false;
    }
    ObdiiLog(3, "Successfully opened database!\n");
    return true;
}

bool ObdiiDatabaseReader::IsCompatible() {
    if (!TableExists("_OBDII_MASTER_LIST_")) return false;
    // Zero stands for "not read": a failed query or an empty table leaves it in place, and the
    // final test then refuses the file.
    int64_t level = 0;
    int64_t revision = 0;
    try {
        PSqlResultSet rows;
        if (ExecuteQuery("SELECT COMPATIBILITY_LEVEL FROM _OBDII_MASTER_LIST_;", &rows) &&
            rows.NextRow())
            level = rows.GetInt64(0, 0);
        // The same result set is used again; a successful ExecuteQuery replaces its statement, and
        // a failed one empties it.
        if (ExecuteQuery("SELECT DATABASE_REVISION FROM _OBDII_MASTER_LIST_;", &rows) &&
            rows.NextRow())
            revision = rows.GetInt64(0, 0);
    } catch (const PSqlException&) {
        return false;
    }
    return level == 1 && revision != 0;
}

bool ObdiiDatabaseReader::ExecuteQuery(const char* query, PSqlResultSet* result) {
    ObdiiTrace("Executing query: %s\n", query);
    try {
        // The result goes into a local first and is moved to the caller only on success. On an
        // exception the caller's set is reset, so rows of an earlier query cannot be taken for the
        // answer to this one.
        PSqlResultSet rows = db_.ExecuteQuery(BaseString(query));
        if (result) *result = std::move(rows);
        ObdiiTrace("Successfully executed query!\n");
        return true;
    } catch (const PSqlException& e) {
        if (result) *result = PSqlResultSet();
        ObdiiTrace("Failed to execute query! %s\n", e.GetText().c_str());
        return false;
    }
}

bool ObdiiDatabaseReader::TableExists(const char* table) {
    ObdiiTrace("Checking if table '%s' exists...\n", table);
    bool exists = false;
    try {
        // A failed check counts as a missing table. For an optional table the caller then goes on
        // without it, while for _OBDII_MASTER_LIST_ the file is refused.
        exists = db_.TableExists(BaseString(table));
    } catch (const PSqlException&) {
        exists = false;
    }
    if (exists)
        ObdiiTrace("Table '%s' does exist.\n", table);
    else
        ObdiiTrace("Table '%s' does not exist.\n", table);
    return exists;
}

BaseString ObdiiDatabaseReader::QuoteSqlText(const char* text) {
    // The scan runs over UTF-8, where a byte equal to the quote is never part of a longer
    // character. The text is converted back afterwards because the query is built from ANSI
    // strings. CEE'D becomes CEE''D, and null becomes an empty text.
    BaseString utf8 = AnsiToUtf8String(BaseString(text ? text : ""));
    BaseString quoted;
    for (int32_t i = 0; i < utf8.Length(); ++i) {
        const char c = utf8.c_str()[i];
        quoted.AppendChar(c);
        if (c == '\'') quoted.AppendChar('\'');
    }
    return Utf8ToAnsiString(quoted);
}

BaseString ObdiiDatabaseReader::GetColumnLanguage() const {
    BaseString language("EN");
    BaseString asked;
    if (!GetAskedLanguage(&asked)) return language;
    for (const char* known : kKnownLanguages) {
        // Returns the spelling of the table, not of the caller: "de" gives "DE". The suffix of a
        // column name thus comes from the fixed list above.
        if (asked.CompareNoCase(known) == 0) return BaseString(known);
    }
    return language;
}

BaseString ObdiiDatabaseReader::GetTableTranslatedColumnString(const PSqlResultSet& row,
                                                               const char* column) {
    BaseString value;
    const BaseString language = GetColumnLanguage();
    if (!language.EqualsText("EN")) {
        // A missing translated column is an expected case, so its exception is dropped without a
        // log line and the plain column is tried. Only a failure of the plain column is logged.
        try {
            value = row.GetString(BaseString::Formatted("%s_%s", column, language.c_str()));
        } catch (const PSqlException&) {
            value.Clear();
        }
    }
    if (!value.IsEmpty()) return value;
    try {
        value = row.GetString(BaseString(column));
    } catch (const PSqlException& e) {
        ObdiiLog(3,
                 "ObdiiDatabase::GetTableTranslatedColumnString(): Unhandled SQL Exception: %s\n",
                 e.GetText().c_str());
        value.Clear();
    }
    return value;
}

StringArray ObdiiDatabaseReader::SplitList(const BaseString& text, char separator) {
    StringArray items;
    int32_t start = 0;
    // For "A,,B," the items are "A", "" and "B": after the last separator start is 5, the length
    // of the text, and the loop ends. An empty text gives no items.
    while (start < text.Length()) {
        int32_t end = start;
        while (end < text.Length() && text.c_str()[end] != separator) ++end;
        items.Add(text.Mid(start, end - start));
        start = end + 1;  // past the separator, or past the end
    }
    return items;
}

StringArray ObdiiDatabaseReader::GetColumnList(const PSqlResultSet& row, const char* column,
                                               char separator) {
    return SplitList(row.GetString(BaseString(column)), separator);
}

uint32_t ObdiiDatabaseReader::ParseNumber(const char* text, uint32_t base) {
    if (text == nullptr) return 0;
    while (*text == ' ') ++text;
    uint32_t value = 0;
    // "7E8" in base 16 goes 7, 126, 2024. A prefix is not understood: "0x7E8" stops at the x and
    // gives 0, as does a text that starts with a sign or a tab.
    for (;; ++text) {
        const char c = *text;
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else
            break;
        // Letters are given values 10 to 15 whatever the base, so this test is what ends a decimal
        // number: "7E8" in base 10 gives 7.
        if (digit >= base) break;
        value = value * base + digit;  // wraps at 32 bits like the unsigned reading it stands for
    }
    return value;
}

// ---- Vehicle selection ----

StringArray ObdiiDatabaseReader::ReadDistinctValues(const BaseString& query, const char* fn) {
    // The values read before an exception are returned, so a caller cannot tell a shortened list
    // from a full one except by the log.
    StringArray values;
    PSqlResultSet rows;
    if (!ExecuteQuery(query.c_str(), &rows)) return values;
    try {
        while (rows.NextRow()) values.Add(rows.GetString(0));
    } catch (const PSqlException& e) {
        ObdiiLog(3, "ObdiiDatabase::%s(): Unhandled SQL Exception: %s\n", fn, e.GetText().c_str());
    }
    return values;
}

StringArray ObdiiDatabaseReader::GetYearList() {
    return ReadDistinctValues(
        BaseString("SELECT DISTINCT YEAR FROM _VEHICLE_MASTER_LIST_ WHERE YEAR <> '' AND YEAR IS "
                   "NOT NULL ORDER BY YEAR ASC;"),
        "GetYearList");
}

StringArray ObdiiDatabaseReader::GetMakeList(const char* year) {
    // The quoted temporaries live until the whole expression ends, so the pointers from c_str()
    // stay valid while the query is formatted.
    return ReadDistinctValues(
        BaseString::Formatted("SELECT DISTINCT MAKE FROM _VEHICLE_MASTER_LIST_ WHERE YEAR = '%s' "
                              "AND MAKE <> '' AND MAKE IS NOT NULL ORDER BY MAKE ASC;",
                              QuoteSqlText(year).c_str()),
        "GetMakeList");
}

StringArray ObdiiDatabaseReader::GetModelList(const char* year, const char* make) {
    return ReadDistinctValues(
        BaseString::Formatted("SELECT DISTINCT MODEL FROM _VEHICLE_MASTER_LIST_ WHERE YEAR = '%s' "
                              "AND MAKE = '%s' AND MODEL <> '' AND MODEL IS NOT NULL ORDER BY "
                              "MODEL ASC;",
                              QuoteSqlText(year).c_str(), QuoteSqlText(make).c_str()),
        "GetModelList");
}

StringArray ObdiiDatabaseReader::GetTypeList(const char* year, const char* make,
                                             const char* model) {
    return ReadDistinctValues(
        BaseString::Formatted("SELECT DISTINCT TYPE FROM _VEHICLE_MASTER_LIST_ WHERE YEAR = '%s' "
                              "AND MAKE = '%s' AND MODEL = '%s' AND TYPE <> '' AND TYPE IS NOT "
                              "NULL ORDER BY TYPE ASC;",
                              QuoteSqlText(year).c_str(), QuoteSqlText(make).c_str(),
                              QuoteSqlText(model).c_str()),
        "GetTypeList");
}

ObdiiResultCode ObdiiDatabaseReader::GetVehicleSelectionLists(
    const char* year, const char* make, const char* model, const char*, StringArray* years,
    StringArray* makes, StringArray* models, StringArray* types) {
    // A null array skips its query. Each list is narrowed only by the choices before it: models by
    // year and make, types by model as well. A failed query adds nothing and does not change the
    // result.
    if (years) years->AppendAll(GetYearList());
    if (makes) makes->AppendAll(GetMakeList(year));
    if (models) models->AppendAll(GetModelList(year, make));
    if (types) types->AppendAll(GetTypeList(year, make, model));
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiDatabaseReader::GetObdiiKeyForVehicle(const char* year, const char* make,
                                                           const char* model, const char* type,
                                                           BaseString* key) {
    // All four values must match. A null or empty argument is compared as '', which in SQL does
    // not match a row whose column is NULL.
    const BaseString query = BaseString::Formatted(
        "SELECT OBDII_KEY FROM _VEHICLE_MASTER_LIST_ WHERE YEAR = '%s' AND MAKE = '%s' AND "
        "MODEL = '%s' AND TYPE = '%s';",
        QuoteSqlText(year).c_str(), QuoteSqlText(make).c_str(), QuoteSqlText(model).c_str(),
        QuoteSqlText(type).c_str());
    PSqlResultSet rows;
    if (!ExecuteQuery(query.c_str(), &rows)) return kObdiiNotFound;
    try {
        // A file without the vehicle says so, so that the search goes on to the next file.
        if (!rows.NextRow()) return kObdiiNotFound;
        if (key) *key = rows.GetString(0);
        // This second step only detects duplicates; the first row's key stands and the call still
        // succeeds.
        if (rows.NextRow())
            ObdiiLog(1,
                     "ERROR: Multiple vehicles matching that year/make/model/type! PLEASE CONTACT "
                     "TECH SUPPORT!\n");
    } catch (const PSqlException& e) {
        ObdiiLog(3, "%s\n", e.GetText().c_str());
        return kObdiiNotFound;
    }
    return kObdiiSuccess;
}
