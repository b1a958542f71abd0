#include <QApplication>
#include <QCoreApplication>
#include <gtest/gtest.h>

// Every test runs with a Qt application (offscreen), so that pictures, fonts and windows work alike.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vexlo Husbandry Database"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
