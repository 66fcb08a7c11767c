// The long run of the number checks (tools/number-identity runs it on many
// seeds at once): number_identity SEED COUNT, COUNT numbers of each check.
// Prints what each check compared and the first difference; status 1 when
// any number differed.
#include <cstdio>
#include <cstdlib>

#include "cli/number_identity.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: number_identity SEED COUNT\n");
        return 2;
    }
    const std::uint64_t seed = std::strtoull(argv[1], nullptr, 10);
    const long long count = std::strtoll(argv[2], nullptr, 10);
    const bool fixed = seed == 1;  // the fixed cases once, with the first seed
    const twobody::IdentityFindings written = twobody::check_shortest_identity(seed, count, fixed);
    const twobody::IdentityFindings read = twobody::check_reading_identity(seed, count, fixed);
    std::printf("seed %llu: written %lld, %lld differed %s; read %lld, %lld differed %s\n",
                static_cast<unsigned long long>(seed), written.compared, written.differed,
                written.first_difference.c_str(), read.compared, read.differed, read.first_difference.c_str());
    return written.differed == 0 && read.differed == 0 ? 0 : 1;
}
