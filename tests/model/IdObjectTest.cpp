/*
 * Checks how an IdObject's id is set from text, set directly and renewed, and that each change is
 * announced. The parsing test runs once per row of a table: each row gives the text and either the
 * id's expected 32-digit form or null for a refusal. An accepted text replaces the id and sends a
 * change message, which a ChangeWatcher catches. A refused text returns false, keeps the old id
 * and sends nothing. The other tests check that new objects get distinct non-null ids, that setId
 * only announces a real change, and that newId gives a different id.
 */
#include "MessagePump.h"

#include "model/IdObject.h"

#include <gtest/gtest.h>

namespace
{
    struct IdCase
    {
        const char* name;
        const char* text;
        const char* parsed; // the id's 32-digit form, or null when the text is refused
    };

    // Accepted forms differ from the plain one only in letter case, in dashes grouped 8-4-4-4-12,
    // or in surrounding whitespace, and all parse to the same lower-case digits. A wrong length, a
    // non-hex digit, braces, dashes in other places, dashes alone or a 0x prefix are each refused.
    const IdCase idCases[] = {
        { "Plain", "0123456789abcdef0123456789abcdef", "0123456789abcdef0123456789abcdef" },
        { "UpperCase", "0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef0123456789abcdef" },
        { "Dashed", "01234567-89ab-cdef-0123-456789abcdef", "0123456789abcdef0123456789abcdef" },
        { "SurroundingSpace", " 0123456789abcdef0123456789abcdef\n", "0123456789abcdef0123456789abcdef" },
        { "Empty", "", nullptr },
        { "TooShort", "0123456789abcdef0123456789abcde", nullptr },
        { "TooLong", "0123456789abcdef0123456789abcdef0", nullptr },
        { "NotHex", "0123456789abcdef0123456789abcdeg", nullptr },
        { "Short", "12345", nullptr },
        { "Words", "not an identifier at all, really", nullptr },
        { "Braced", "{01234567-89ab-cdef-0123-456789abcdef}", nullptr },
        { "DashMisplaced", "0123456-789ab-cdef-0123-456789abcdef", nullptr },
        { "DashesWithoutDigits", "--------------------------------", nullptr },
        { "HexWithPrefix", "0x23456789abcdef0123456789abcdef", nullptr },
    };

    class IdParsing : public ::testing::TestWithParam<IdCase>
    {
    };

    TEST_P (IdParsing, AcceptsOnlyWellFormedIdsAndOtherwiseKeepsThePresentOne)
    {
        const auto& c = GetParam();
        IdObject object;
        const auto before = object.getId();
        ChangeWatcher watcher (object);

        // The return value alone tells acceptance; the id and the watcher then show whether
        // anything changed.
        const bool accepted = object.setIdFromText (c.text);

        if (c.parsed != nullptr)
        {
            EXPECT_TRUE (accepted);
            EXPECT_EQ (object.getIdText(), c.parsed);
            EXPECT_TRUE (watcher.messageArrived());
        }
        else
        {
            EXPECT_FALSE (accepted);
            EXPECT_EQ (object.getId(), before);
            EXPECT_FALSE (watcher.messageArrived());
        }
    }

    // The name generator uses each row's name, so every row is reported as its own named test.
    INSTANTIATE_TEST_SUITE_P (Cases, IdParsing, ::testing::ValuesIn (idCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    TEST (IdObject, EachObjectStartsWithItsOwnRandomId)
    {
        IdObject a, b;
        EXPECT_NE (a.getId(), b.getId());
        EXPECT_FALSE (a.getId().isNull());
        EXPECT_EQ (a.getIdText().length(), 32);
    }

    TEST (IdObject, SetIdAnnouncesOnlyARealChange)
    {
        IdObject object;
        ChangeWatcher watcher (object);

        // Setting the id the object already has is no change, so no message may arrive.
        object.setId (object.getId());
        EXPECT_FALSE (watcher.messageArrived());

        IdObject other;
        object.setId (other.getId());
        EXPECT_EQ (object.getId(), other.getId());
        EXPECT_TRUE (watcher.messageArrived());
    }

    TEST (IdObject, NewIdGivesAFreshIdentity)
    {
        IdObject object;
        const auto before = object.getId();
        ChangeWatcher watcher (object);

        object.newId();
        EXPECT_NE (object.getId(), before);
        EXPECT_TRUE (watcher.messageArrived());
    }
}
