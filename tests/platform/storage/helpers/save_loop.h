// The values the save-loop helper writes in its round n, shared by the helper and the test that
// kills it, so that the test can tell a whole save of one round from a torn or mixed file.
#pragma once

#include <map>
#include <string>

namespace save_loop {

// Round n's keys: "round" = n, "check" = a value derived from n, and n % 40 padding keys so that
// the file's length changes from one round to the next.
inline std::map<std::string, int> roundValues(int n) {
    std::map<std::string, int> values{{"round", n}, {"check", static_cast<int>((n * 7919u + 13u) % 1000003u)}};
    for (int k = 0; k < n % 40; ++k) values["pad_" + std::to_string(k)] = n - k;
    return values;
}

} // namespace save_loop
