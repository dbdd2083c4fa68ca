// code 5 comment 4 blank 1
import React from "react";
/* A component: its comments are JavaScript's,
   in the code and around the markup. */
export function Hello({ name }: { name: string }) {
  // the greeting
  const re = /["']/g;
  return <p title="it's // no comment">Hello, {name.replace(re, "")}!</p>;

}
