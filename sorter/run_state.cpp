#include "sorter/run_state.h"

#include "sorter/number_text.h"

FixedText<3> WorkDir;
int RunCount = 0;
Text OutputName;
FixedText<12> DisplayName;
std::int64_t TotalInput = 0;
std::int64_t TotalSorted = 0;
Text PendingLine;

FixedText<10> RunNumberText(int number) {
    FixedText<10> digits = DecimalText(number);
    while (digits.size() < 3) Insert("0", digits, 1);
    return digits;
}

Text RunPath(int number) { return WorkDir + "/" + RunNumberText(number); }
