#pragma once
// Declares to the simulator everything the program asks for or sends: system
// events, data definitions, client events and their notification group. Once
// per connection, on the SimConnect thread; the results are not inspected (a
// missing declaration shows up later as an exception message).

void gf_setupSimConnect();
