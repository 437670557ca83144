/*
 * Compares CalculateMD5 with known digests, at lengths around the points where MD5 padding
 * changes, then checks that different characters give different digests. The results are compared
 * as text, so lower-case hex digits are part of what is tested.
 */
#include "text/Md5.h"

#include <gtest/gtest.h>

namespace {

TEST(Md5Test, Rfc1321SuiteAndBlockBoundaries)
{
    // MD5 adds one marker byte and an 8-byte length, then fills up to blocks of 64 bytes. 55 + 1 +
    // 8 = 64 still fits one block, 56 needs a second.
    const std::pair<QString, const char *> table[] = {
        {QString(), "d41d8cd98f00b204e9800998ecf8427e"},
        {QStringLiteral("a"), "0cc175b9c0f1b6a831c399e269772661"},
        {QStringLiteral("abc"), "900150983cd24fb0d6963f7d28e17f72"},
        {QStringLiteral("message digest"), "f96b697d7cb7938d525a2f31aaf161d0"},
        {QStringLiteral("abcdefghijklmnopqrstuvwxyz"), "c3fcd3d76192e4007dfb496cca67e13b"},
        {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {QStringLiteral("1234567890").repeated(8), "57edf4a22be3c955ac49da2e2107b67a"},
        {QString(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {QString(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {QString(63, 'a'), "b06521f39153d618550606be297466d5"},
        {QString(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {QString(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
        {QStringLiteral("\u00e9"), "66ddcd97cfdeabb2f6fb8a999b4bc76f"}, // the UTF-8 bytes C3 A9
    };
    for (const auto &[text, digest] : table)
        EXPECT_EQ(ql::CalculateMD5(text), QString::fromLatin1(digest)) << text.size();
}

TEST(Md5Test, EditsOutsideTheWesternCodePageChangeTheDigest)
{
    // Neither letter exists in Latin-1. A conversion to it would turn both into "?" and make the
    // digests equal.
    EXPECT_NE(ql::CalculateMD5(QStringLiteral("\u03a9")), ql::CalculateMD5(QStringLiteral("\u0416")));
    EXPECT_NE(ql::CalculateMD5(QStringLiteral("x\u20ac")), ql::CalculateMD5(QStringLiteral("x?")));
}

} // namespace
