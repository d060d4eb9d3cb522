/*
 * Reads the host's patch:Get requests from the input atom sequence and appends one patch:Set
 * message per parameter to the output sequence, after JUCE's own events. The constructor pairs
 * each parameter with its property URID, maps the atom and patch URIDs, and measures the fixed
 * byte size of a full set of messages. appendValues checks that size against the room left before
 * it writes. Both readers walk sequences through forEachEvent.
 */
#include "plugin/Lv2ParameterMessages.h"

#include <lv2/atom/util.h>
#include <lv2/patch/patch.h>

#include <cstring>

namespace
{
    /** Calls visit (event header, its body's first bytes) for each event of a sequence.
        Hosts may place a sequence on a 4-byte boundary only (jalv does), where an event's
        64-bit time cannot be read in place: the headers are copied out. */
    template <typename Visit>
    void forEachEvent (const LV2_Atom_Sequence& sequence, Visit&& visit) noexcept
    {
        const auto* body = reinterpret_cast<const uint8_t*> (&sequence.body);
        const size_t size = sequence.atom.size;
        // The walk starts just past the sequence body's unit and pad fields and goes on while a
        // whole event header fits.
        for (size_t at = sizeof (LV2_Atom_Sequence_Body); at + sizeof (LV2_Atom_Event) <= size;)
        {
            LV2_Atom_Event event;
            std::memcpy (&event, body + at, sizeof event);
            const auto bodyAt = at + sizeof event;
            // An event whose body runs past the sequence reaches visit with size 0, so a visitor
            // that reads the body finds nothing to read; a visit returning false ends the walk.
            if (! visit (event, body + bodyAt, bodyAt + event.body.size <= size ? (size_t) event.body.size : 0))
                return;
            // Bodies are padded to 8 bytes: a 12-byte body puts the next header 16 bytes after the
            // body's start.
            at = bodyAt + lv2_atom_pad_size (event.body.size);
        }
    }
}

Lv2ParameterMessages::Lv2ParameterMessages (const std::vector<Property>& properties, const LV2_URID_Map& map)
{
    for (auto& p : properties)
        entries.push_back ({ p.parameter, dynamic_cast<juce::RangedAudioParameter*> (p.parameter), p.urid });

    auto urid = [&map] (const char* uri) { return map.map (map.handle, uri); };
    lv2_atom_forge_init (&forge, const_cast<LV2_URID_Map*> (&map));
    sequenceType = urid (LV2_ATOM__Sequence);
    objectType = urid (LV2_ATOM__Object);
    blankType = urid (LV2_ATOM__Blank);
    patchGet = urid (LV2_PATCH__Get);
    patchSet = urid (LV2_PATCH__Set);
    patchProperty = urid (LV2_PATCH__property);
    patchValue = urid (LV2_PATCH__value);

    // Every message has the same size whatever the values: measured once by writing them.
    std::vector<uint8_t> scratch (256 + 128 * entries.size());
    lv2_atom_forge_set_buffer (&forge, scratch.data(), scratch.size());
    writeValues (0);
    // The offset counts only the per-parameter events, with no sequence header, because
    // appendValues writes them into a sequence that is already open.
    bytesNeeded = forge.offset;
}

bool Lv2ParameterMessages::asksForValues (const LV2_Atom_Sequence& input) const noexcept
{
    if (input.atom.type != sequenceType)
        return false;
    bool asked = false;
    forEachEvent (input, [&] (const LV2_Atom_Event& event, const uint8_t* data, size_t size)
    {
        if ((event.body.type == objectType || event.body.type == blankType) && size >= sizeof (LV2_Atom_Object_Body))
        {
            LV2_Atom_Object_Body object;
            std::memcpy (&object, data, sizeof object);
            // Only the object's type is checked, so any patch:Get asks for every value; the first
            // one ends the walk.
            asked = object.otype == patchGet;
        }
        return ! asked;
    });
    return asked;
}

bool Lv2ParameterMessages::appendValues (LV2_Atom_Sequence& output, uint32_t capacity) noexcept
{
    // JUCE has closed the sequence; the messages follow its last event, at its time.
    const auto body = lv2_atom_pad_size (output.atom.size);
    // end is the byte offset from the start of the output atom to just past its last padded event;
    // it must cover the sequence body header and leave bytesNeeded before capacity.
    const auto end = (uint32_t) sizeof (LV2_Atom) + body;
    if (output.atom.type != sequenceType || end < sizeof (LV2_Atom_Sequence) || end + bytesNeeded > capacity)
        return false;

    int64_t frame = 0;
    forEachEvent (output, [&frame] (const LV2_Atom_Event& event, const uint8_t*, size_t)
    {
        // Each event overwrites frame, so the last event's time remains; with no events it stays
        // 0.
        frame = event.time.frames;
        return true;
    });

    // The forge adds each write's size to the pushed sequence atom, so its size must first be the
    // padded body that the new events follow.
    output.atom.size = body;
    lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (&output), capacity);
    forge.offset = end;
    LV2_Atom_Forge_Frame sequence;
    lv2_atom_forge_push (&forge, &sequence, (LV2_Atom_Forge_Ref) &output);
    writeValues (frame);
    lv2_atom_forge_pop (&forge, &sequence);
    return true;
}

void Lv2ParameterMessages::writeValues (int64_t frame) noexcept
{
    for (auto& e : entries)
    {
        // Ranged parameters go out in their own range, all others as their 0 to 1 value.
        const auto value = e.ranged != nullptr ? e.ranged->convertFrom0to1 (e.ranged->getValue())
                                               : e.parameter->getValue();
        lv2_atom_forge_frame_time (&forge, frame);
        LV2_Atom_Forge_Frame object;
        lv2_atom_forge_object (&forge, &object, 0, patchSet);
        lv2_atom_forge_key (&forge, patchProperty);
        lv2_atom_forge_urid (&forge, e.urid);
        lv2_atom_forge_key (&forge, patchValue);
        lv2_atom_forge_float (&forge, value);
        lv2_atom_forge_pop (&forge, &object);
    }
}
