#pragma once

#include <functional>

// Serves the UI thread's events, hand-offs from workers included, until the condition
// holds; false when it still does not hold after timeoutMs. Unlike QTest::qWaitFor it
// never sleeps while a worker waits for its hand-off to be served.
bool serveUntil(const std::function<bool()>& condition, int timeoutMs = 20000);
