// Reading the high-precision reference tables of tests/data.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace twobody {

// One table: the column names of its header line and its rows, each a list
// of fields in the order of the columns.
struct ReferenceTable {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
};

// Reads tests/data/<name> (tab-separated, one "# " header line naming the
// columns, other lines starting with '#' skipped). A missing file, a row
// with the wrong number of fields or a table with no rows is a test
// failure, and gives a table with no rows.
ReferenceTable read_reference_table(const std::string& name);

// The position of the named column; a test failure, and 0, when the table
// has no such column.
std::size_t column_index(const ReferenceTable& table, const std::string& name);

// The field of row in the named column, read as a double. A field that is
// not entirely a number is a test failure, and reads as NaN.
double field_value(const ReferenceTable& table, const std::vector<std::string>& row,
                   const std::string& name);

}  // namespace twobody
