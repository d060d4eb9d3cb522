#pragma once

// One call of a list of host calls (plugin/Vst3HostCalls.h, plugin/Lv2HostCalls.h), made as a
// host may make it once it has begun to exit, with arguments of its own: zeros, blocks of
// memory filled with one byte for everything passed by address (objects, strings, buffers,
// handles), and for callbacks functions that end the process. A refused call reads none of
// them and writes only what its refusal writes (the list's `refused`, run on a copy of the
// arguments): the two must return the same and leave the same bytes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace heldcalls
{
    /** The memory a call's arguments point to. Two arenas given the same requests hold the
        same bytes. */
    class Arena
    {
    public:
        void* block()
        {
            auto& b = *blocks.emplace_back (std::make_unique<Block>());
            std::memset (b.bytes, 0xa5, sizeof (b.bytes) - 8); // a string's end, a null last pointer
            return b.bytes;
        }

        bool operator== (const Arena& other) const
        {
            if (blocks.size() != other.blocks.size())
                return false;
            for (size_t i = 0; i < blocks.size(); ++i)
                if (std::memcmp (blocks[i]->bytes, other.blocks[i]->bytes, sizeof (Block::bytes)) != 0)
                    return false;
            return true;
        }

    private:
        struct Block
        {
            alignas (16) unsigned char bytes[4096] {};
        };
        std::vector<std::unique_ptr<Block>> blocks;
    };

    template <typename Function>
    struct Callback;

    /** A callback the plug-in must not call: a refused call does nothing. */
    template <typename Result, typename... Arguments>
    struct Callback<Result (*) (Arguments...)>
    {
        static Result call (Arguments...)
        {
            std::fputs ("a refused call called the host back\n", stderr);
            std::_Exit (3);
        }
    };

    template <typename T>
    T argument (Arena& arena)
    {
        if constexpr (std::is_reference_v<T>)
            return *static_cast<std::remove_reference_t<T>*> (arena.block());
        else if constexpr (std::is_pointer_v<T> && std::is_function_v<std::remove_pointer_t<T>>)
            return &Callback<T>::call;
        else if constexpr (std::is_pointer_v<T>)
            return static_cast<T> (arena.block());
        else
            return static_cast<T> (0); // the first of anything counted, a real call's
    }

    template <typename Lambda>
    struct Parameters : Parameters<decltype (&Lambda::operator())> {};

    template <typename Lambda, typename Result, typename... Arguments>
    struct Parameters<Result (Lambda::*) (Arguments...) const>
    {
        using Tuple = std::tuple<Arguments...>;

        static Tuple make (Arena& arena) { return Tuple { argument<Arguments> (arena)... }; }
    };

    /** Calls `call` and `refused` on arguments alike; what was different, or empty. */
    template <typename Call, typename Refused>
    std::string differences (Call&& call, Refused&& refused)
    {
        Arena callArena, refusalArena;
        auto callArguments = Parameters<std::decay_t<Call>>::make (callArena);
        auto refusalArguments = Parameters<std::decay_t<Refused>>::make (refusalArena);

        std::string found;
        if constexpr (std::is_void_v<decltype (std::apply (call, callArguments))>)
        {
            std::apply (call, callArguments);
            std::apply (refused, refusalArguments);
        }
        else if (std::apply (call, callArguments) != std::apply (refused, refusalArguments))
        {
            found += " returned what no refusal does;";
        }
        if (! (callArena == refusalArena))
            found += " wrote where its refusal writes nothing;";
        return found;
    }

    /** Checks one call; its name and what was wrong with it, or empty. Its name goes to the
        standard error first, so that a call that crashes names itself. */
    template <typename Call, typename Refused>
    std::string check (const char* name, Call&& call, Refused&& refused)
    {
        std::fprintf (stderr, "%s\n", name);
        const auto found = differences (call, refused);
        return found.empty() ? std::string() : std::string ("\n  ") + name + ":" + found;
    }

    /** Ends the process that made the calls: with code 0 when each did what its refusal
        does, else with code 1 and, on the standard error, what each did besides. */
    [[noreturn]] inline void exitWith (const std::string& failures)
    {
        if (! failures.empty())
            std::fprintf (stderr, "not refused:%s\n", failures.c_str());
        std::_Exit (failures.empty() ? 0 : 1);
    }
}
