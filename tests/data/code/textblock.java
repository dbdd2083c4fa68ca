// code 7 comment 4 blank 2
public class Blocks {
  /** Javadoc

   */
  String block = """
      /* not a comment */
      "quoted" // still text
      """;
  char c = '/';  // a comment after code

  // the end
}
