/*
 * Pins down when a file descriptor counts as empty and what its constructors, copying and Clear do
 * with the two OIDs and the address. A descriptor is empty if its file OID is 0 and its address
 * has no text; the folder OID has no say in it.
 */
#include "TQFileDescriptor.h"

#include <gtest/gtest.h>

namespace {

TEST(STQFileDescriptor, EmptyOnlyWithoutFileOidAndAddress) {
    const struct {
        STQFileDescriptor descriptor;
        bool empty;
    } cases[] = {
        {STQFileDescriptor(), true},
        // The folder alone names no file.
        {STQFileDescriptor(0, 7), true},
        {STQFileDescriptor(5, 0), false},
        {STQFileDescriptor(5, 7), false},
        // An address names a file although both OIDs are 0.
        {STQFileDescriptor(CTQURI(u"ftp://host/a.jpg"_qs, false)), false},
        {STQFileDescriptor(CTQURI(u"/photos/a.jpg"_qs, false)), false},
        {STQFileDescriptor(CTQURI(QString(), false)), true},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].descriptor.IsEmpty(), cases[i].empty) << "case " << i;
}

TEST(STQFileDescriptor, ClearForgetsOidsAndAddress) {
    STQFileDescriptor descriptor(CTQURI(u"/photos/a.jpg"_qs, false));
    // Set by hand because the address constructor leaves both OIDs at 0, and Clear would have
    // nothing to reset.
    descriptor.Oid = 12;
    descriptor.FolderOid = 3;
    descriptor.Clear();
    EXPECT_TRUE(descriptor.IsEmpty());
    EXPECT_EQ(descriptor.FolderOid, 0u);
    EXPECT_TRUE(descriptor.URI.AsString().isEmpty());
}

TEST(STQFileDescriptor, CopyAndAssignmentKeepOidsAndAddressText) {
    STQFileDescriptor source(12, 3);
    source.URI = CTQURI(u"http://host/x/a.jpg"_qs, false);
    const STQFileDescriptor copy(source);
    // Starts with other OIDs, so an assignment that skipped one would still show 99 or 98.
    STQFileDescriptor assigned(99, 98);
    assigned = source;
    // The cast gives both pointers the same type, without which the braced list cannot be deduced.
    for (const STQFileDescriptor* made : {&copy, static_cast<const STQFileDescriptor*>(&assigned)}) {
        EXPECT_EQ(made->Oid, 12u);
        EXPECT_EQ(made->FolderOid, 3u);
        EXPECT_EQ(made->URI.AsString(), source.URI.AsString());
        EXPECT_EQ(made->URI.Type(), CTQURI::eHTTP);
    }
}

TEST(STQFileDescriptor, AddressConstructorLeavesBothOidsZero) {
    const CTQURI uri(u"/photos/a.jpg"_qs, false);
    const STQFileDescriptor descriptor(uri);
    EXPECT_EQ(descriptor.Oid, 0u);
    EXPECT_EQ(descriptor.FolderOid, 0u);
    EXPECT_EQ(descriptor.URI, uri);
}

} // namespace
