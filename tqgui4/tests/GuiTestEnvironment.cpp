// One QApplication for the whole test program: windows, fonts and painting need it, and
// Qt allows only one per process.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

class GuiTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "tqgui4_tests";
        static char* argv[] = {name, nullptr};
        m_application = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<QApplication> m_application;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new GuiTestEnvironment);

} // namespace
