#pragma once

#include <QTest>

#include <optional>

// So that QCOMPARE shows both sides when optional numbers differ.
namespace QTest {
template<> inline char *toString(const std::optional<quint64> &value)
{
    return value ? QTest::toString(*value) : qstrdup("nullopt");
}
} // namespace QTest
