/*
 * Turns the raw byte counts and item counts of the statistics window into display text. The two
 * database size functions share fileSizeText and differ only for sizes of 0 or less, while cart
 * sizes have their own patterns and a gigabyte step. The functions keep no state.
 */
#include "frmStatisticsTexts.h"

#include "vb/VbFormat.h"

namespace setup {

namespace {

constexpr double kKb = 1024.0;
constexpr int64_t kMb = 1048576;
constexpr int64_t kGb = 1073741824;

// The limit itself still belongs to the smaller unit: 1,048,576 bytes reads as 1,024 Kb, while
// 1,572,864 bytes reads as 1.50 Mb.
QString fileSizeText(int64_t bytes)
{
    if (bytes > kMb)
        return ql::vbFormatNumber(double(bytes) / double(kMb), QStringLiteral("###,###.00")) + QStringLiteral(" Mb");
    return ql::vbFormatNumber(double(bytes) / kKb, QStringLiteral("###,###")) + QStringLiteral(" Kb");
}

} // namespace

QString DirectoryFileSizeText(int64_t bytes)
{
    return bytes <= 0 ? QStringLiteral("Not found.") : fileSizeText(bytes);
}

QString NewsFileSizeText(int64_t bytes)
{
    return fileSizeText(bytes);
}

QString CartSizeText(int64_t bytes)
{
    const QString pattern = QStringLiteral("###,##0.00");
    // The largest unit is tested first; in the other order every size above a gigabyte would stop
    // at megabytes.
    if (bytes > kGb)
        return ql::vbFormatNumber(double(bytes) / double(kGb), pattern) + QStringLiteral(" Gb");
    if (bytes > kMb)
        return ql::vbFormatNumber(double(bytes) / double(kMb), pattern) + QStringLiteral(" Mb");
    return ql::vbFormatNumber(double(bytes) / kKb, QStringLiteral("###,##0")) + QStringLiteral(" Kb");
}

QString CountText(int64_t count)
{
    return ql::vbFormatNumber(double(count), QStringLiteral("###,###,##0"));
}

QString CategoryCountText(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" category") : QStringLiteral(" categories"));
}

QString ItemCountText(int64_t count)
{
    if (count <= 0)
        return QString();
    return QString::number(count) + (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
}

} // namespace setup
