// Filled in with the PostgreSQL + Redis store.
#include <gtest/gtest.h>
