/*
 * Loads a tab-separated table as strings and converts a field to a double only when a test asks
 * for it. read_reference_table fills a ReferenceTable, column_index turns a column name into a
 * position, and field_value uses that position to pick and parse one field of a row. Problems go
 * through ADD_FAILURE, which marks the running test as failed without ending it, so the function
 * that finds one still returns a fallback value.
 */
#include "tests/support/reference_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace twobody {

namespace {

// An inner empty field is kept but one after a final tab is not: "a\t\tb" gives three fields,
// "a\tb\t" gives two.
std::vector<std::string> split_tabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) {
        fields.push_back(field);
    }
    return fields;
}

}  // namespace

ReferenceTable read_reference_table(const std::string& name) {
    ReferenceTable table;
    const std::string path = std::string(TWOBODY_REFERENCE_DATA) + "/" + name;
    std::ifstream in(path);
    if (!in) {
        ADD_FAILURE() << "cannot open " << path;
        return table;
    }
    std::string line;
    int line_number = 0;
    while (std::getline(in, line)) {
        line_number += 1;
        if (line_number == 1 && line.rfind("# ", 0) == 0) {
            table.columns = split_tabs(line.substr(2));
            continue;
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::string> fields = split_tabs(line);
        if (fields.size() != table.columns.size()) {
            ADD_FAILURE() << path << ", line " << line_number << ": " << fields.size()
                          << " fields for " << table.columns.size() << " columns";
            // Dropping the rows read so far keeps a caller's loop from running on part of a table.
            table.rows.clear();
            return table;
        }
        table.rows.push_back(std::move(fields));
    }
    if (table.rows.empty()) {
        ADD_FAILURE() << path << " holds no rows";
    }
    return table;
}

std::size_t column_index(const ReferenceTable& table, const std::string& name) {
    for (std::size_t k = 0; k < table.columns.size(); ++k) {
        if (table.columns[k] == name) {
            return k;
        }
    }
    ADD_FAILURE() << "no column " << name;
    return 0;
}

double field_value(const ReferenceTable& table, const std::vector<std::string>& row,
                   const std::string& name) {
    const std::string& field = row[column_index(table, name)];
    char* end = nullptr;
    const double value = std::strtod(field.c_str(), &end);
    // An empty field leaves end at the terminator, just as a full parse does, so it needs its own
    // test.
    if (field.empty() || *end != '\0') {
        ADD_FAILURE() << "column " << name << ": not a number: \"" << field << "\"";
        return std::nan("");
    }
    return value;
}

}  // namespace twobody
