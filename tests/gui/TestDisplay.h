// A display for editor tests. On Linux the test process starts an Xvfb of
// its own and ends it by its process id; under Wine the test runs inside
// the with-xvfb wrapper and there is nothing to do.
#pragma once

class TestDisplay {
 public:
  // Idempotent; false when no server could be started.
  static bool start();
  static void stop();

  // Clients connected to the server and the resources they hold in all
  // (windows, pixmaps, pictures, GCs...). False where the server cannot tell.
  static bool resourceCounts(int* clients, long* resources);
};
