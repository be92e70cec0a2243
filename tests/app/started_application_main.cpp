// Runs the tests on the application as the program starts it (StartApplication), headless.
#include <gtest/gtest.h>

#include "app/startup.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    const std::unique_ptr<QApplication> application = StartApplication(argv[0], true);
    return RUN_ALL_TESTS();
}
