#pragma once
// The classes of the countdown family, one line each, and their list (the registry and the
// typed tests both walk it).
#include "core/type_list.h"
#include "unlock/countdown.h"

namespace bv {

using c1 = Countdown<"c1">;
using c2 = Countdown<"c2">;
using c3 = Countdown<"c3">;
using c4 = Countdown<"c4">;
using c5 = Countdown<"c5">;
using c6 = Countdown<"c6">;
using c7 = Countdown<"c7">;
using c8 = Countdown<"c8">;
using c9 = Countdown<"c9">;
using c10 = Countdown<"c10">;
using c11 = Countdown<"c11">;
using c12 = Countdown<"c12">;
using c13 = Countdown<"c13">;
using c14 = Countdown<"c14">;
using c15 = Countdown<"c15">;
using c16 = Countdown<"c16">;
using c17 = Countdown<"c17">;
using c18 = Countdown<"c18">;
using c19 = Countdown<"c19">;
using c20 = Countdown<"c20">;
using c21 = Countdown<"c21">;
using c22 = Countdown<"c22">;
using c23 = Countdown<"c23">;
using c24 = Countdown<"c24">;
using c25 = Countdown<"c25">;
using c26 = Countdown<"c26">;
using c27 = Countdown<"c27">;
using c28 = Countdown<"c28">;
using c29 = Countdown<"c29">;
using Countdowntimer = Countdown<"Countdowntimer">;
using CountdownScript =
    Countdown<"CountdownScript", CountdownTraits{.start_time = 900.0f,
                                                 .tests_label = true,
                                                 .field_order = CountdownFieldOrder::elapsed_last}>;

using CountdownFamily =
    TypeList<c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19,
             c20, c21, c22, c23, c24, c25, c26, c27, c28, c29, Countdowntimer, CountdownScript>;

}  // namespace bv
