#include <gtest/gtest.h>

// Read by the address sanitizer at start-up (the asan build; unused elsewhere).
// The leak check's tracer crashes on the dynamic TLS of a GL library that was
// loaded and unloaded again (the GLES library of a context that closed); not
// tracking dynamic TLS avoids it. Static TLS is still scanned.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
