// gravewick-server: the web service the game reports to.
#include "server/server_app.h"

int main(int argc, char** argv) { return gw::server::RunServer(argc, argv); }
