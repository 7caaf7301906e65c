#include "TelTestSupport.h"

#include "telefony/core/tel_u_calllist.h"

#include <gtest/gtest.h>

using namespace telefony;
using teltest::At;

namespace {

std::unique_ptr<TCall> Call(const char* start, double length, const char* dest = "+420603123456")
{
    auto call = std::make_unique<TCall>();
    call->DateTime = At(start);
    call->Length = length;
    call->DestNumber = QString::fromLatin1(dest);
    call->InternalBranch = QStringLiteral("21");
    return call;
}

} // namespace

TEST(TelFixDoubleCalls, SeparatesIdenticalShortCallsByOneShift)
{
    TTelCustomCallList list;
    // Three identical calls of zero length: the later two move by one second, together.
    list.AddCall(Call("2020-01-15 10:15:00", 0));
    list.AddCall(Call("2020-01-15 10:15:00", 0));
    list.AddCall(Call("2020-01-15 10:15:00", 0));
    // Half a minute: 30 seconds plus one.
    list.AddCall(Call("2020-01-15 11:00:00", 0.5));
    list.AddCall(Call("2020-01-15 11:00:00", 0.5));
    list.AddCall(Call("2020-01-15 11:00:00", 0.5));
    // Never references: a whole minute long, or not at a whole minute.
    list.AddCall(Call("2020-01-15 12:00:00", 1.0));
    list.AddCall(Call("2020-01-15 12:00:00", 1.0));
    list.AddCall(Call("2020-01-15 12:00:07", 0));
    list.AddCall(Call("2020-01-15 12:00:07", 0));
    // Same start and length, other number: not a twin.
    list.AddCall(Call("2020-01-15 10:15:00", 0, "+420777888999"));
    // A negative length is no length below a minute.
    list.AddCall(Call("2020-01-15 13:00:00", -1e300));
    list.AddCall(Call("2020-01-15 13:00:00", -1e300));

    list.FixDoubleCalls();

    const TTelDateTime expected[] = {
        At("2020-01-15 10:15:00"), At("2020-01-15 10:15:01"), At("2020-01-15 10:15:01"),
        At("2020-01-15 11:00:00"), At("2020-01-15 11:00:31"), At("2020-01-15 11:00:31"),
        At("2020-01-15 12:00:00"), At("2020-01-15 12:00:00"), At("2020-01-15 12:00:07"),
        At("2020-01-15 12:00:07"), At("2020-01-15 10:15:00"), At("2020-01-15 13:00:00"),
        At("2020-01-15 13:00:00"),
    };
    ASSERT_EQ(list.GetCount(), int(std::size(expected)));
    for (int i = 0; i < list.GetCount(); ++i)
        EXPECT_EQ(list.GetCall(i).DateTime, expected[i]) << "call " << i;
}

TEST(TelFixDoubleCalls, MovedCallLandingOnAWholeMinuteIsTestedAgain)
{
    TTelCustomCallList list;
    // 59 seconds plus one: the twin lands on 10:16:00 and then moves its own later twin.
    const double length = 59.0 / 60;
    list.AddCall(Call("2020-01-15 10:15:00", length));
    list.AddCall(Call("2020-01-15 10:15:00", length));
    list.AddCall(Call("2020-01-15 10:16:00", length));
    list.FixDoubleCalls();
    EXPECT_EQ(list.GetCall(1).DateTime, At("2020-01-15 10:16:00"));
    EXPECT_EQ(list.GetCall(2).DateTime, At("2020-01-15 10:17:00"));
}
