#include "cli/suggestions.h"

#include <algorithm>
#include <vector>

namespace twobody {

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The optimal string alignment distance of a and b: insertions, deletions,
// substitutions and transpositions of neighbours (Damerau, Comm. ACM 7,
// 1964), each letter edited at most once.
std::size_t edit_distance(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    // Three rows of the table: i - 2, i - 1 and i.
    std::vector<std::size_t> before(m + 1), last(m + 1), row(m + 1);
    for (std::size_t j = 0; j <= m; ++j) {
        last[j] = j;
    }
    for (std::size_t i = 1; i <= n; ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + cost});
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) &&
                lower(a[i - 2]) == lower(b[j - 1])) {
                row[j] = std::min(row[j], before[j - 2] + 1);
            }
        }
        std::swap(before, last);
        std::swap(last, row);
    }
    return last[m];
}

// The letters of a word after its leading dashes.
std::size_t letters(std::string_view word) {
    return word.size() - std::min(word.size(), word.find_first_not_of('-'));
}

bool begins(std::string_view candidate, std::string_view word) {
    return candidate.size() > word.size() &&
           std::equal(word.begin(), word.end(), candidate.begin(),
                      [](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::string closest_word(std::string_view word, std::span<const std::string> candidates) {
    if (letters(word) >= 2) {
        for (const std::string& candidate : candidates) {
            if (begins(candidate, word)) {
                return candidate;
            }
        }
    }
    const std::size_t allowed = letters(word) <= 4 ? 1 : 2;
    std::string closest;
    std::size_t best = allowed + 1;
    for (const std::string& candidate : candidates) {
        const std::size_t distance = edit_distance(word, candidate);
        if (distance < best) {
            best = distance;
            closest = candidate;
        }
    }
    return closest;
}

}  // namespace twobody
