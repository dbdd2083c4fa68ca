// code 5 comment 3 blank 1
/* A counter, read
   as C is read */
module counter (input logic clk, output logic [7:0] q);
  always_ff @(posedge clk) q <= q + 1; // code
  initial $display("// not a comment");

  string s = "it's";
endmodule
