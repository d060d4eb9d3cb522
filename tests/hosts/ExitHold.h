#pragma once

// The plug-in's test points (frame/ProcessExit.h) as the exit checks' hosts define them: a
// check holds the first thread of the plug-in that reaches one point until the exit has gone
// past its deadline, or until the exit has begun, and the standard error says what the exit
// did ("exit: ..."), that the held thread went on once let go, and what it did then.
namespace exithold
{
    /** From now on holds the first thread that reaches `point` there, until the library's
        static objects have gone or were left: an exit handler registered now (before the
        plug-in's library is loaded, so that it runs after the library's) lets it go, then
        waits up to 20 s for it to leave the point and, when `aCallReturns`, for the host's
        thread to say its call returned. */
    void holdAt (const char* point, bool aCallReturns);

    /** From now on holds every thread that reaches `point` there until the exit begins
        ("exit: begun"), then counts the times those threads reach `point` again: at the
        end of the exit hook the standard error says "the held threads took N steps after
        the exit began". A step checks whether the exit has begun before its point, so that
        a thread that stops between its steps takes none. */
    void holdUntilTheExitBegins (const char* point);

    /** From now on holds every thread that reaches `point` there until a thread reaches
        `until` (such as "editor: going"), then lets every later one pass. Each call starts
        afresh: the threads it counts are the ones held since. */
    void holdUntil (const char* point, const char* until);

    /** The number of threads held by holdUntilTheExitBegins or holdUntil. */
    int threadsHeldUntilTheExitBegins();

    /** Whether a thread is held now. */
    bool holding();

    /** Said by the host's thread once the call that was held returned. */
    void callReturned();

    /** Whether the exit has left the library's static objects in place (something of the
        plug-in still ran at its deadline). */
    bool staticObjectsLeft();
}
