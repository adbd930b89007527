#include "link/line8192.h"

namespace korvex {

namespace {
u8 fail_receive(Context&) {
    return kLineFailed;
}
u8 fail_send(Context&, u8) {
    return kLineFailed;
}
void no_wait(Context&) {}
void no_quiet_line(Context& cx) {
    cx.st.status = kStatusCancelled;
}
}  // namespace

const Line8192Ops kLatched8192{fail_receive, fail_send, fail_send, no_wait, no_quiet_line};
const Line8192Ops kDirect8192{fail_receive, fail_send, fail_send, no_wait, no_quiet_line};

u8 verify_message(Context&) {
    return kLineFailed;
}

}  // namespace korvex
