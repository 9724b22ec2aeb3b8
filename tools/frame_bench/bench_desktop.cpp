// bench_desktop.cpp -- the frame benchmark's desktop answers: OpenGL occlusion queries
// count the pixels a layer fills; a frame needs no wait, the swap already paced it.
#include "bench_platform.h"

#include "rlgl.h"   // Required for: rlDrawRenderBatchActive()

#include "shell/platform/glfw.h"   // Required for: glfwGetProcAddress()

typedef void (*GenQueriesFn)(int, unsigned *);
typedef void (*QueryFn)(unsigned, unsigned);
typedef void (*EndQueryFn)(unsigned);
typedef void (*QueryResultFn)(unsigned, unsigned, unsigned *);
static const unsigned GL_SAMPLES_PASSED_ = 0x8914, GL_QUERY_RESULT_ = 0x8866;

struct FillQuery { GenQueriesFn gen; QueryFn begin; EndQueryFn end; QueryResultFn result; unsigned id; bool asked; };
static FillQuery query;

void frame_drawn() {}

// raylib 4.5 offers no occlusion queries; the GL calls are found through GLFW once.
bool fill_counting()
{
    if (!query.asked) {
        query.asked = true;
        query.gen = (GenQueriesFn)glfwGetProcAddress("glGenQueries");
        query.begin = (QueryFn)glfwGetProcAddress("glBeginQuery");
        query.end = (EndQueryFn)glfwGetProcAddress("glEndQuery");
        query.result = (QueryResultFn)glfwGetProcAddress("glGetQueryObjectuiv");
        if (query.gen != nullptr) query.gen(1, &query.id);
    }
    return query.gen != nullptr && query.begin != nullptr && query.end != nullptr && query.result != nullptr;
}

void fill_begin()
{
    rlDrawRenderBatchActive();
    query.begin(GL_SAMPLES_PASSED_, query.id);
}

unsigned fill_end()
{
    rlDrawRenderBatchActive();
    query.end(GL_SAMPLES_PASSED_);
    unsigned n = 0;
    query.result(query.id, GL_QUERY_RESULT_, &n);
    return n;
}
