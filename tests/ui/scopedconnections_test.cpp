// The list a window keeps its connections to longer-lived objects in. Needs no display.
#include "widgets/ScopedConnections.hpp"

#include <gtest/gtest.h>
#include <sigc++/signal.h>

namespace {

TEST(ScopedConnections, EndEveryConnectionWhenTheListGoes) {
    sigc::signal<void> longLived;
    int calls = 0;
    {
        TScopedConnections list;
        list += longLived.connect([&calls] { ++calls; });
        sigc::connection endedEarlier = longLived.connect([&calls] { calls += 10; });
        list += endedEarlier;
        endedEarlier.disconnect(); // a connection ended elsewhere is no trouble
        longLived.emit();
        EXPECT_EQ(calls, 1);
    }
    longLived.emit();
    EXPECT_EQ(calls, 1) << "a lambda, unlike a method of a trackable, does not end by itself";

    TScopedConnections list;
    list += longLived.connect([&calls] { ++calls; });
    list.EndAll();
    longLived.emit();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(longLived.empty());
}

} // namespace
